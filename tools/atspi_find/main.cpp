// Finds a visible control by its accessible role and name in the running applications
// of the accessibility bus and prints the screen position of its centre ("x y"), so a
// test can click it with the real pointer. Exits 1 when nothing matches or the match is
// out of sight. With --box it prints the control's box instead ("x y width height", the
// top left corner and the size), also for one that lies outside its window, so a test
// can tell where it is. With --actions it prints the names of the actions of every
// matching control instead, one a line in their order, with an empty line after each
// control. A control whose centre lies outside its window counts as out of sight. With
// --focused it prints the centre only of a control that has the keyboard
// (exit 1 otherwise), so a test waits for a field's focus before it types; --selected
// likewise for a selected control (a chosen tab). --focus with only the application's name
// prints "role|name|states" of whatever control has the keyboard, then its centre as
// usual (exit 1 when none that shows has it). With --text
// it prints the control's text instead. A name that ends in "*" matches every name that
// starts with the rest. VESK_ATSPI_FIND_VERBOSE=1 prints the tree it walks.
// usage: vesk_atspi_find [--box | --actions | --focused | --selected | --text] <application name> <role name> <accessible name>
//        vesk_atspi_find --focus <application name>
#include <atspi/atspi.h>

#include <cstdio>
#include <cstring>

// --box: the control of a shown window, wherever it lies: a control outside its window's
// bounds is neither showing nor visible to AT-SPI.
static int g_box = 0;
// --actions: the control's action names instead of its place.
static int g_actions = 0;
// --focused: only a control that has the keyboard.
static int g_focused = 0;
// --selected: only a control that is selected (a chosen tab).
static int g_selected = 0;
// --focus: whatever control has the keyboard, whatever its role and name.
static int g_focus = 0;
// --text: the control's text instead of its place.
static int g_text = 0;
// The window the walk is in: the application's child being walked.
static AtspiAccessible* g_window = nullptr;

static int has(AtspiAccessible* node, AtspiStateType state)
{
    AtspiStateSet* states = atspi_accessible_get_state_set(node);
    const int yes = states && atspi_state_set_contains(states, state);
    if (states)
        g_object_unref(states);
    return yes;
}

// --actions: how many controls had their actions printed.
static int g_printed = 0;

static void printActions(AtspiAccessible* node)
{
    AtspiAction* action = atspi_accessible_get_action_iface(node);
    const gint count = action ? atspi_action_get_n_actions(action, nullptr) : 0;
    for (gint i = 0; i < count; ++i) {
        gchar* name = atspi_action_get_action_name(action, i, nullptr);
        printf("%s\n", name ? name : "");
        g_free(name);
    }
    printf("\n");
    if (action)
        g_object_unref(action);
}

static AtspiAccessible* find(AtspiAccessible* node, const char* role, const char* name, int depth)
{
    if (!node || depth > 60)
        return nullptr;
    // The application's children are its windows: a hidden one holds nothing to find.
    if (g_box && depth == 1 && !has(node, ATSPI_STATE_VISIBLE))
        return nullptr;
    if (depth == 1)
        g_window = node;
    gchar* nodeName = atspi_accessible_get_name(node, nullptr);
    gchar* nodeRole = atspi_accessible_get_role_name(node, nullptr);
    const size_t length = strlen(name);
    const int prefix = length > 0 && name[length - 1] == '*';
    const int named = nodeName && (prefix ? strncmp(nodeName, name, length - 1) == 0 : strcmp(nodeName, name) == 0);
    const int match = g_focus ? has(node, ATSPI_STATE_FOCUSED) : named && nodeRole && strcmp(nodeRole, role) == 0;
    if (g_getenv("VESK_ATSPI_FIND_VERBOSE"))
        fprintf(stderr, "%*s%s \"%s\"%s%s\n", depth, "", nodeRole ? nodeRole : "", nodeName ? nodeName : "",
            has(node, ATSPI_STATE_VISIBLE) ? " visible" : "", has(node, ATSPI_STATE_SHOWING) ? " showing" : "");
    g_free(nodeName);
    g_free(nodeRole);
    if (match && g_actions && has(node, ATSPI_STATE_SHOWING)) {
        printActions(node);
        ++g_printed;
    } else if (match && !g_focus && (g_box || has(node, ATSPI_STATE_SHOWING))
               && (!g_focused || has(node, ATSPI_STATE_FOCUSED)) && (!g_selected || has(node, ATSPI_STATE_SELECTED))) {
        return static_cast<AtspiAccessible*>(g_object_ref(node));
    }
    const gint count = atspi_accessible_get_child_count(node, nullptr);
    for (gint i = 0; i < count; ++i) {
        AtspiAccessible* child = atspi_accessible_get_child_at_index(node, i, nullptr);
        AtspiAccessible* found = find(child, role, name, depth + 1);
        if (child)
            g_object_unref(child);
        if (found)
            return found;
    }
    // --focus: the field's frame around a focused field says it has the keyboard too;
    // the deepest control that has it is the one the user types into.
    if (match && g_focus && has(node, ATSPI_STATE_SHOWING))
        return static_cast<AtspiAccessible*>(g_object_ref(node));
    return nullptr;
}

// Whether the screen point lies inside the window the match was found in, a few pixels
// in from its edges.
static int insideWindow(int x, int y)
{
    AtspiComponent* window = g_window ? atspi_accessible_get_component_iface(g_window) : nullptr;
    AtspiRect* box = window ? atspi_component_get_extents(window, ATSPI_COORD_TYPE_SCREEN, nullptr) : nullptr;
    // A window that tells no box cannot rule the point out.
    const int inside = !box || box->width <= 0 || box->height <= 0
        || (x >= box->x + 2 && x < box->x + box->width - 2 && y >= box->y + 2 && y < box->y + box->height - 2);
    g_free(box);
    if (window)
        g_object_unref(window);
    return inside;
}

int main(int argc, char** argv)
{
    g_box = argc > 1 && strcmp(argv[1], "--box") == 0;
    g_actions = argc > 1 && strcmp(argv[1], "--actions") == 0;
    g_focused = argc > 1 && strcmp(argv[1], "--focused") == 0;
    g_text = argc > 1 && strcmp(argv[1], "--text") == 0;
    g_selected = argc > 1 && strcmp(argv[1], "--selected") == 0;
    g_focus = argc > 1 && strcmp(argv[1], "--focus") == 0;
    if (g_box || g_actions || g_focused || g_text || g_selected || g_focus) {
        --argc;
        ++argv;
    }
    static const char* anyRole[] = {nullptr, nullptr, "", ""};
    if (g_focus && argc == 2) {
        anyRole[0] = argv[0];
        anyRole[1] = argv[1];
        argv = const_cast<char**>(anyRole);
        argc = 4;
    }
    if (argc != 4) {
        fprintf(stderr, "usage: %s [--box | --actions | --focused | --selected | --text] <application name> <role name> <accessible name>\n"
                        "       %s --focus <application name>\n",
            argv[0], argv[0]);
        return 2;
    }
    if (atspi_init() < 0)
        return 1;
    AtspiAccessible* desktop = atspi_get_desktop(0);
    AtspiAccessible* found = nullptr;
    const gint apps = atspi_accessible_get_child_count(desktop, nullptr);
    for (gint i = 0; i < apps && !found; ++i) {
        AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, i, nullptr);
        if (!app)
            continue;
        gchar* appName = atspi_accessible_get_name(app, nullptr);
        if (appName && g_ascii_strcasecmp(appName, argv[1]) == 0)
            found = find(app, argv[2], argv[3], 0);
        else if (g_getenv("VESK_ATSPI_FIND_VERBOSE"))
            fprintf(stderr, "application \"%s\"\n", appName ? appName : "");
        g_free(appName);
        g_object_unref(app);
    }
    g_object_unref(desktop);
    if (g_actions)
        return g_printed > 0 ? 0 : 1;
    if (!found)
        return 1;
    if (g_focus) {
        // "role|name|states": the states a keyboard user hears of the control.
        gchar* role = atspi_accessible_get_role_name(found, nullptr);
        gchar* name = atspi_accessible_get_name(found, nullptr);
        printf("%s|%s|%s%s%s%s\n", role ? role : "", name ? name : "",
            has(found, ATSPI_STATE_CHECKABLE) ? " checkable" : "", has(found, ATSPI_STATE_CHECKED) ? " checked" : "",
            has(found, ATSPI_STATE_SELECTED) ? " selected" : "", has(found, ATSPI_STATE_ENABLED) ? "" : " disabled");
        g_free(role);
        g_free(name);
    }
    if (g_text) {
        AtspiText* text = atspi_accessible_get_text_iface(found);
        gchar* content = text ? atspi_text_get_text(text, 0, -1, nullptr) : nullptr;
        const int status = content ? 0 : 1;
        if (content)
            printf("%s\n", content);
        g_free(content);
        if (text)
            g_object_unref(text);
        g_object_unref(found);
        return status;
    }
    AtspiComponent* component = atspi_accessible_get_component_iface(found);
    AtspiRect* extents = component ? atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, nullptr) : nullptr;
    int status = 1;
    if (extents && extents->width > 0 && extents->height > 0) {
        const int x = extents->x + extents->width / 2;
        const int y = extents->y + extents->height / 2;
        if (g_box) {
            printf("%d %d %d %d\n", extents->x, extents->y, extents->width, extents->height);
            status = 0;
        } else if (insideWindow(x, y)) {
            // A control cut by its window's edge shows, but a click at its centre would
            // land outside: it counts as out of sight until its centre is in.
            printf("%d %d\n", x, y);
            status = 0;
        }
    }
    g_free(extents);
    if (component)
        g_object_unref(component);
    g_object_unref(found);
    return status;
}
