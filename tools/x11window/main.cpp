// vesk_x11window --title T --class instance,Class [--gtk-id ID] [--legacy-name] [--no-pid]
//                [--keys FILE] [--take-keyboard]
// Maps one top-level window and prints its id in decimal on stdout. With --legacy-name
// the title goes only into WM_NAME (as old clients do). With --keys, every key typed
// into the window is appended to FILE as the text it types (Return as a line break).
// With --take-keyboard the window takes the keyboard itself once the window manager
// manages it, as a dialog or a password prompt does. Exits when the server closes.
// vesk_x11window --close ID
// Asks the window manager to close the window ID (decimal or 0x hex), as a pager or a
// task bar does: a _NET_CLOSE_WINDOW message to the root window, sent once the manager
// manages the window and has given it the keyboard (a manager ignores the request for a
// window it does not manage yet). Exits 0 once the message went out, 3 when the window
// was not managed with the keyboard within 30 seconds.
#include <xcb/xcb.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

xcb_atom_t intern(xcb_connection_t* c, const char* name)
{
    auto* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

void setText(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type, const std::string& value)
{
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, property, type, 8, static_cast<uint32_t>(value.size()), value.data());
}

// The windows a root property lists (_NET_CLIENT_LIST, _NET_ACTIVE_WINDOW).
bool rootListHas(xcb_connection_t* c, xcb_window_t root, xcb_atom_t property, xcb_window_t window)
{
    auto* reply = xcb_get_property_reply(c, xcb_get_property(c, 0, root, property, XCB_ATOM_WINDOW, 0, 4096), nullptr);
    bool has = false;
    if (reply && reply->format == 32) {
        const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
        for (int i = 0, n = xcb_get_property_value_length(reply) / 4; i < n; ++i)
            has = has || ids[i] == window;
    }
    std::free(reply);
    return has;
}

// The window manager's close of another client's window, as the EWMH asks it.
int askToClose(xcb_window_t target)
{
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c))
        return 1;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&it);
    const xcb_atom_t clients = intern(c, "_NET_CLIENT_LIST");
    const xcb_atom_t active = intern(c, "_NET_ACTIVE_WINDOW");
    bool ready = false;
    for (int tries = 0; tries < 600 && !ready; ++tries) {
        ready = rootListHas(c, it.data->root, clients, target) && rootListHas(c, it.data->root, active, target);
        if (!ready)
            usleep(50 * 1000);
    }
    if (!ready) {
        std::fprintf(stderr, "window 0x%x is not managed with the keyboard\n", target);
        xcb_disconnect(c);
        return 3;
    }
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = target;
    message.type = intern(c, "_NET_CLOSE_WINDOW");
    message.data.data32[0] = XCB_CURRENT_TIME;
    message.data.data32[1] = 2; // from a pager
    const xcb_void_cookie_t sent = xcb_send_event_checked(c, 0, it.data->root,
        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY, reinterpret_cast<const char*>(&message));
    xcb_generic_error_t* error = xcb_request_check(c, sent);
    const int status = error ? 4 : 0;
    if (error)
        std::fprintf(stderr, "the close message was refused (error %d)\n", error->error_code);
    std::free(error);
    xcb_disconnect(c);
    return status;
}

// The text a key types: the key's symbol at the level Shift picks, for the printable
// ASCII keys and Return.
std::string typed(xcb_connection_t* c, const xcb_key_press_event_t& key)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    auto* map = xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, static_cast<uint8_t>(setup->max_keycode - setup->min_keycode + 1)), nullptr);
    std::string text;
    if (map && key.detail >= setup->min_keycode) {
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
        const int per = map->keysyms_per_keycode;
        const int level = (key.state & XCB_MOD_MASK_SHIFT) && per > 1 ? 1 : 0;
        const xcb_keysym_t sym = syms[(key.detail - setup->min_keycode) * per + level];
        if (sym >= 0x20 && sym <= 0x7e)
            text.push_back(static_cast<char>(sym));
        else if (sym == 0xff0d)
            text.push_back('\n');
    }
    std::free(map);
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    std::string title = "vesk test window";
    std::string instance = "vesktest";
    std::string klass = "VeskTest";
    std::string gtkId;
    bool legacyName = false;
    bool withPid = true;
    std::string keysFile;
    bool takeKeyboard = false;
    if (argc == 3 && std::string(argv[1]) == "--close")
        return askToClose(static_cast<xcb_window_t>(std::strtoul(argv[2], nullptr, 0)));
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--title" && hasValue)
            title = argv[++i];
        else if (arg == "--class" && hasValue) {
            const std::string v = argv[++i];
            const auto comma = v.find(',');
            instance = v.substr(0, comma);
            klass = comma == std::string::npos ? v : v.substr(comma + 1);
        } else if (arg == "--gtk-id" && hasValue)
            gtkId = argv[++i];
        else if (arg == "--legacy-name")
            legacyName = true;
        else if (arg == "--no-pid")
            withPid = false;
        else if (arg == "--keys" && hasValue)
            keysFile = argv[++i];
        else if (arg == "--take-keyboard")
            takeKeyboard = true;
        else {
            std::fprintf(stderr, "unknown argument: %s\n", arg.c_str());
            return 2;
        }
    }

    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c))
        return 1;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&it);
    xcb_screen_t* screen = it.data;

    const xcb_window_t w = xcb_generate_id(c);
    const uint32_t values[] = {
        screen->white_pixel, XCB_EVENT_MASK_STRUCTURE_NOTIFY | (keysFile.empty() ? 0u : uint32_t(XCB_EVENT_MASK_KEY_PRESS))};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, 10, 10, 200, 120, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);

    const xcb_atom_t utf8 = intern(c, "UTF8_STRING");
    if (legacyName)
        setText(c, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, title);
    else {
        setText(c, w, intern(c, "_NET_WM_NAME"), utf8, title);
        setText(c, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, "legacy " + title);
    }
    std::string wmClass = instance;
    wmClass.push_back('\0');
    wmClass += klass;
    wmClass.push_back('\0');
    setText(c, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, wmClass);
    if (!gtkId.empty())
        setText(c, w, intern(c, "_GTK_APPLICATION_ID"), utf8, gtkId);
    if (withPid) {
        const uint32_t pid = static_cast<uint32_t>(getpid());
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, intern(c, "_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &pid);
    }
    xcb_map_window(c, w);
    xcb_flush(c);
    std::printf("%u\n", w);
    std::fflush(stdout);

    if (takeKeyboard) {
        const xcb_atom_t clients = intern(c, "_NET_CLIENT_LIST");
        bool managed = false;
        for (int tries = 0; tries < 600 && !(managed = rootListHas(c, screen->root, clients, w)); ++tries)
            usleep(50 * 1000);
        if (!managed) {
            std::fprintf(stderr, "window 0x%x was not managed\n", w);
            return 3;
        }
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, w, XCB_CURRENT_TIME);
        xcb_flush(c);
    }

    while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
        if ((event->response_type & 0x7f) == XCB_KEY_PRESS && !keysFile.empty()) {
            const std::string text = typed(c, *reinterpret_cast<xcb_key_press_event_t*>(event));
            if (FILE* out = std::fopen(keysFile.c_str(), "a")) {
                std::fputs(text.c_str(), out);
                std::fclose(out);
            }
        }
        std::free(event);
    }
    xcb_disconnect(c);
    return 0;
}
