#include "views/setup/SetupView.h"

#include "backend/AccountStore.h"
#include "model/AppState.h"
#include "model/Runtime.h"
#include "model/ThreadStore.h"
#include "platform/Delays.h"
#include "seeing/AppLists.h"
#include "seeing/AppPicker.h"
#include "seeing/InstalledApps.h"
#include "seeing/SeeingLayer.h"
#include "views/home/sees/SeesTabView.h"
#include "views/setup/DescribeView.h"
#include "views/account/SignInPanel.h"
#include "views/account/YoureInPanel.h"

#include <algorithm>

namespace vesk {

namespace {

// Shared by every setup view of the run, on the main thread only.
qint64 g_savedStep = 0;

SetupSteps::Stage stageOf(const AccountStore* account)
{
    if (!account)
        return SetupSteps::Stage::signedOut;
    switch (account->stage().kind) {
    case AccountStore::Stage::Kind::codeSent:
        return SetupSteps::Stage::codeSent;
    case AccountStore::Stage::Kind::signedIn:
        return SetupSteps::Stage::signedIn;
    case AccountStore::Stage::Kind::signedOut:
        break;
    }
    return SetupSteps::Stage::signedOut;
}

} // namespace

SetupView::SetupView(Services services, Setup setup, QObject* parent)
    : QObject(parent)
    , m_s(std::move(services))
    , m_setup(std::move(setup))
{
    // Signing in needs the store and what the sign-in panel opens.
    if (!m_s.account || !m_s.opener || !m_s.catalog)
        m_setup.backend = false;
    m_step = SetupSteps::initialStep(m_s.runtime.isTestCopy(), m_s.runtime.env().value(QStringLiteral("TOLM_SETUP_STEP")),
                                     g_savedStep);
    m_accessibility = m_s.trusted ? m_s.trusted() : false;

    connect(&m_s.state, &AppState::prefsChanged, this, &SetupView::scheduleChanged);
    connect(&m_s.threads, &ThreadStore::threadsChanged, this, &SetupView::scheduleChanged);
    readBrowserLine();
    connect(&m_s.seeing, &SeeingLayer::hiddenPagesChanged, this, [this] {
        readBrowserLine();
        scheduleChanged();
    });
    if (m_s.account)
        connect(m_s.account, &AccountStore::stageChanged, this, [this] {
            // The account step swaps its panel as soon as the stage changes.
            syncPanels();
            scheduleChanged();
        });

    m_timer.setInterval(1000);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &SetupView::pollAccessibility);
    m_timer.start();

    syncPanels();
    if (page() == SetupSteps::Page::apps)
        switchOffChatApps();
}

SetupView::~SetupView()
{
    // The picker reads the installed-apps list, which goes with this object.
    delete m_picker.data();
    if (m_advanceHandle)
        m_s.delays.cancel(m_advanceHandle);
}

qint64 SetupView::savedStep() { return g_savedStep; }
void SetupView::resetSavedStep() { g_savedStep = 0; }

SetupSteps::Situation SetupView::situation() const
{
    SetupSteps::Situation s;
    s.step = m_step;
    s.stage = stageOf(m_s.account);
    s.backend = m_setup.backend;
    s.askingSkip = m_askingSkip;
    s.accessibility = m_accessibility;
    s.accessRequestFailed = m_accessRequestFailed;
    s.openThreads = !m_s.threads.openThreads().isEmpty();
    s.workdayProblem = workdayProblem().has_value();
    return s;
}

SetupSteps::Page SetupView::page() const { return SetupSteps::page(situation(), m_setup.numbers); }

QString SetupView::pageName() const
{
    using P = SetupSteps::Page;
    switch (page()) {
    case P::welcome: return QStringLiteral("welcome");
    case P::sees: return QStringLiteral("sees");
    case P::signIn: return QStringLiteral("signIn");
    case P::youreIn: return QStringLiteral("youreIn");
    case P::nameOnly: return QStringLiteral("nameOnly");
    case P::workday: return QStringLiteral("workday");
    case P::apps: return QStringLiteral("apps");
    case P::chats: return QStringLiteral("chats");
    case P::skip: return QStringLiteral("skip");
    case P::describe: return QStringLiteral("describe");
    }
    return QStringLiteral("describe");
}

bool SetupView::awaitingCode() const { return SetupSteps::awaitingCode(situation(), m_setup.numbers); }

SetupSteps::Footer SetupView::footer() const { return SetupSteps::footer(situation(), m_setup.numbers); }

QVariantMap SetupView::footerValue() const
{
    const SetupSteps::Footer f = footer();
    QString trailing;
    switch (f.trailing) {
    case SetupSteps::Trailing::none: trailing = QStringLiteral("none"); break;
    case SetupSteps::Trailing::waiting: trailing = QStringLiteral("waiting"); break;
    case SetupSteps::Trailing::skipButtons: trailing = QStringLiteral("skip"); break;
    case SetupSteps::Trailing::primary: trailing = QStringLiteral("primary"); break;
    }
    return {
        {QStringLiteral("back"), f.back},
        {QStringLiteral("trailing"), trailing},
        {QStringLiteral("title"), f.title},
        {QStringLiteral("kind"), f.quiet ? QStringLiteral("quiet") : QStringLiteral("primary")},
        {QStringLiteral("icon"), f.nextIcon ? QStringLiteral("next") : QString()},
        {QStringLiteral("enabled"), f.enabled},
        {QStringLiteral("returnKey"), f.returnKey},
    };
}

std::optional<QString> SetupView::workdayProblem() const
{
    const Preferences& p = m_s.state.prefs();
    return SetupSteps::workdayProblem(p.workdays, p.startTime, p.stopTime);
}

bool SetupView::runsFromDownload() const
{
    return SetupSteps::runsFromDownload(m_setup.programPath, m_setup.downloadFolders);
}

QVariantList SetupView::daysValue() const
{
    const QList<int>& workdays = m_s.state.prefs().workdays;
    QVariantList days;
    for (const auto& [number, name] : SetupSteps::days())
        days << QVariantMap{{QStringLiteral("number"), number},
                            {QStringLiteral("name"), name},
                            {QStringLiteral("selected"), workdays.contains(number)}};
    return days;
}

QString SetupView::name() const { return m_s.state.prefs().firstName; }

void SetupView::setName(const QString& name)
{
    if (name == this->name())
        return;
    editPrefs([&](Preferences& p) { p.firstName = name; });
}

QString SetupView::startTime() const { return m_s.state.prefs().startTime; }
QString SetupView::stopTime() const { return m_s.state.prefs().stopTime; }
bool SetupView::openAtLogin() const { return m_s.state.prefs().openAtLogin; }

void SetupView::editPrefs(const std::function<void(Preferences&)>& edit)
{
    Preferences p = m_s.state.prefs();
    edit(p);
    m_s.state.setPrefs(p);
}

void SetupView::setStartTime(const QString& time)
{
    // A picker showing no choice (a hand-written time) reports nothing to store.
    if (time.isEmpty() || time == startTime())
        return;
    editPrefs([&](Preferences& p) { p.startTime = time; });
}

void SetupView::setStopTime(const QString& time)
{
    if (time.isEmpty() || time == stopTime())
        return;
    editPrefs([&](Preferences& p) { p.stopTime = time; });
}

void SetupView::setOpenAtLogin(bool on)
{
    if (on == openAtLogin())
        return;
    editPrefs([&](Preferences& p) { p.openAtLogin = on; });
}

QString SetupView::workdaySentence() const { return SetupSteps::workdaySentence(startTime(), stopTime()); }

void SetupView::toggleWorkday(bool wasSelected, int weekday)
{
    editPrefs([&](Preferences& p) { p.workdays = SetupSteps::toggleWorkday(p.workdays, wasSelected, weekday); });
}

QObject* SetupView::signInPanelObject() const { return m_signIn.data(); }
QObject* SetupView::youreInPanelObject() const { return m_youreIn.data(); }
QObject* SetupView::seeingObject() const { return &m_s.seeing; }

void SetupView::readBrowserLine()
{
    // Read once per change of the browser's state, not at each of the view's reads: the
    // user's choice is read from the desktop entries on disk.
    const auto state = SeesTabView::browserLineOf(m_s.seeing, m_s.pagesShown, m_browserNotChanged);
    m_browserLine = state ? state->line.text : QString();
    m_browserButton = state ? state->line.button : QString();
}

void SetupView::pressBrowserButton()
{
    const auto state = SeesTabView::browserLineOf(m_s.seeing, m_s.pagesShown, m_browserNotChanged);
    if (const auto done = SeesTabView::pressBrowserButton(state, m_s.showPages)) {
        m_browserNotChanged = *done ? QString() : state->bundleID;
        readBrowserLine();
        emit changed();
    }
}
QObject* SetupView::threadsObject() const { return &m_s.threads; }

QVariantList SetupView::aiAppsValue() const
{
    QVariantList apps;
    for (const AIApp& app : m_setup.aiApps)
        apps << QVariantMap{{QStringLiteral("bundleID"), app.id}, {QStringLiteral("name"), app.name}};
    return apps;
}

QVariantMap SetupView::texts() const
{
    return {
        {QStringLiteral("back"), QStringLiteral("Back")},
        {QStringLiteral("waiting"), QStringLiteral("Waiting for Vesk to be switched on")},
        {QStringLiteral("learnAsIGo"), QStringLiteral("Learn as I go")},
        {QStringLiteral("describeMyWork"), QStringLiteral("Describe my work")},
        {QStringLiteral("wordmark"), QStringLiteral("vesk")},
        // The account step without a backend: the same words as the signed-in panel.
        {QStringLiteral("nameTitle"), QStringLiteral("What should Vesk call you?")},
        {QStringLiteral("namePrompt"), QStringLiteral("Your name")},
        // Welcome page.
        {QStringLiteral("welcomeTitle"), QStringLiteral("Welcome to Vesk")},
        {QStringLiteral("download"),
         QStringLiteral("Vesk is running from a download or temporary folder. Move it to ~/.local/bin, then open it "
                        "there.")},
        {QStringLiteral("welcomeBody"),
         QStringLiteral("Work however you work. Vesk quietly follows your scattered tabs and apps, keeps what belongs "
                        "together as one thread, and brings you back to it with one click. You never have to write "
                        "anything down.")},
        {QStringLiteral("welcomeList"),
         QStringList{QStringLiteral("Vesk shows, it never acts. You stay in control."),
                     QStringLiteral("It remembers app names, window names and web addresses, never what you write or read."),
                     QStringLiteral("Setup takes a few minutes.")}},
        // What is remembered.
        {QStringLiteral("seesTitle"), QStringLiteral("What Vesk remembers")},
        {QStringLiteral("seesBody"),
         QStringLiteral("To sort a tab, Vesk sends its name and address, your thread names and your last few tabs "
                        "through Vesk's server to Claude. Your notes and days stay on this computer.")},
        {QStringLiteral("allowTitle"), QStringLiteral("Allow Accessibility")},
        {QStringLiteral("allowBody"),
         QStringLiteral("Vesk needs this to work. Click Turn on accessibility and Vesk switches on the desktop's "
                        "accessibility support itself. Setup moves on by itself.")},
        {QStringLiteral("allowed"), QStringLiteral("Allowed")},
        {QStringLiteral("allowButton"), QStringLiteral("Turn on accessibility")},
        {QStringLiteral("seesFootnote"),
         QStringLiteral("Later, no browser asks if Vesk may control it. Vesk only reads the address of the tab in "
                        "front.")},
        // Workday.
        {QStringLiteral("workdayTitle"), QStringLiteral("Your workday")},
        {QStringLiteral("start"), QStringLiteral("I usually start")},
        {QStringLiteral("stop"), QStringLiteral("I close my day at")},
        {QStringLiteral("login"), QStringLiteral("Open at login")},
        {QStringLiteral("loginBody"), QStringLiteral("Vesk starts when you log in, so no day goes missing.")},
        // Apps.
        {QStringLiteral("appsTitle"), QStringLiteral("Your apps")},
        {QStringLiteral("appsBody"), QStringLiteral("Most used first. Click one to leave it out.")},
        // AI chats.
        {QStringLiteral("chatsTitle"), QStringLiteral("Your AI chats")},
        {QStringLiteral("chatsBody"), QStringLiteral("Show Vesk where a chat's name sits. Once per app.")},
        {QStringLiteral("chatsPrivacy"), QStringLiteral("Only the chat's name. Never what you write.")},
        {QStringLiteral("chatsBrowser"), QStringLiteral("In the browser, chat names come with the tab. Nothing to do.")},
        // Skip question.
        {QStringLiteral("skipTitle"), QStringLiteral("Skip for now?")},
        {QStringLiteral("skipBody"),
         QStringLiteral("Of course. Vesk starts a thread once you have spent a few minutes on something. A few "
                        "sentences now and it knows your work from the first tab.")},
    };
}

void SetupView::scheduleChanged()
{
    if (m_changePending)
        return;
    m_changePending = true;
    QPointer<SetupView> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (!self)
                return;
            self->m_changePending = false;
            emit self->changed();
        },
        Qt::QueuedConnection);
}

void SetupView::setStep(qint64 step)
{
    if (step == m_step)
        return;
    m_step = step;
    g_savedStep = step;
    syncPanels();
    if (page() == SetupSteps::Page::apps)
        switchOffChatApps();
    emit changed();
}

void SetupView::advance() { setStep(SetupSteps::advance(m_step, m_setup.numbers)); }

void SetupView::goBack() { setStep(SetupSteps::goBack(m_step, m_setup.numbers)); }

QStringList SetupView::keyboardAfterGoingOn() const
{
    const SetupSteps::Footer f = footer();
    // A page without a heading (the last one, whose field takes the keyboard as it comes)
    // gives it to its first control; never to its button that goes on, which the next
    // Return would press: on the last page that ends the setup.
    if (f.trailing == SetupSteps::Trailing::primary && f.enabled)
        return {QStringLiteral("heading:page"), QStringLiteral("page"), QStringLiteral("primary")};
    // A page that waits for the session's switch: its first control asks the session to
    // turn accessibility on, which the Return that went on, pressed again, would do.
    if (f.trailing == SetupSteps::Trailing::waiting)
        return QStringList{QStringLiteral("heading:page")} + keyboardPlaces();
    return keyboardPlaces();
}

void SetupView::wentOn(bool byKey, qint64 stepBefore, bool askingBefore, const QString& from)
{
    if (byKey && (m_step != stepBefore || m_askingSkip != askingBefore))
        emit keyboardMoves(from, keyboardAfterGoingOn());
}

void SetupView::primaryAction(bool byKey) { goOn(byKey, QStringLiteral("footer")); }

void SetupView::submitPage() { goOn(true, QStringLiteral("page")); }

void SetupView::pressReturn()
{
    const qint64 stepBefore = m_step;
    const bool askingBefore = m_askingSkip;
    if (footer().trailing == SetupSteps::Trailing::skipButtons)
        describeMyWork(true);
    else
        goOn(true, QStringLiteral("footer"));
    // The keyboard on the footer moved with the step; one on a control of the page that
    // went with it moves too, to the new page's heading, never on to Back, which the
    // next Return would press.
    if (m_step != stepBefore || m_askingSkip != askingBefore)
        emit keyboardMoves(QStringLiteral("page"), keyboardAfterGoingOn());
}

void SetupView::goOn(bool byKey, const QString& from)
{
    // Return reaches this too: nothing happens where no enabled button is shown.
    const SetupSteps::Footer f = footer();
    if (f.trailing != SetupSteps::Trailing::primary || !f.enabled)
        return;
    const qint64 stepBefore = m_step;
    const bool askingBefore = m_askingSkip;
    // The signed-in panel keeps the typed name in the preferences; the profile gets it
    // too. Without a backend there is no profile: the name stays on this computer.
    const QString name = m_s.state.prefs().firstName;
    if (m_step == m_setup.numbers.accountStep && !name.isEmpty() && m_setup.backend)
        m_tasks.launch(m_s.account->saveProfile(name, std::nullopt, std::nullopt));

    const bool open = !m_s.threads.openThreads().isEmpty();
    switch (SetupSteps::primary(m_step, open, m_skipExplained, m_setup.numbers)) {
    case SetupSteps::Primary::advance:
        advance();
        break;
    case SetupSteps::Primary::finish:
        finish();
        break;
    case SetupSteps::Primary::askSkip:
        m_skipExplained = true;
        m_askingSkip = true;
        emit changed();
        break;
    }
    wentOn(byKey, stepBefore, askingBefore, from);
}

void SetupView::learnAsIGo() { finish(); }

void SetupView::describeMyWork(bool byKey)
{
    if (!m_askingSkip)
        return;
    m_askingSkip = false;
    emit changed();
    wentOn(byKey, m_step, true);
}

void SetupView::finish()
{
    if (m_s.finish)
        m_s.finish();
}

QObject* SetupView::makeDescribe(QObject* owner)
{
    QPointer<SetupView> self(this);
    DescribeView::Links links;
    links.threads = &m_s.threads;
    links.client = m_s.ai;
    links.compact = false;
    links.onDone = [self] {
        if (self)
            self->finish();
    };
    return new DescribeView(std::move(links), owner ? owner : this);
}

void SetupView::showName(const QString& bundleID, const QString& app)
{
    if (m_s.showName)
        m_s.showName(bundleID, app);
}

void SetupView::pollAccessibility()
{
    if (m_s.trusted)
        setAccessibility(m_s.trusted());
    // The step's browser line, while the step shows: a browser that hides its pages is
    // asked about each poll, as it may be started or quit meanwhile.
    if (m_s.runningApps && page() == SetupSteps::Page::sees)
        m_s.seeing.lookForHiddenPages(m_s.runningApps());
}

void SetupView::requestAccessibility()
{
    const bool took = m_s.requestAccess ? m_s.requestAccess() : false;
    if (!took && !m_accessRequestFailed) {
        m_accessRequestFailed = true;
        emit changed();
    }
}

void SetupView::setAccessibility(bool on)
{
    if (on == m_accessibility)
        return;
    m_accessibility = on;
    emit changed();
    if (!on || m_step != m_setup.numbers.seesStep)
        return;
    // Shortly after the switch is on, the setup moves on by itself and comes back to
    // the front; unless the user has left the step meanwhile.
    if (m_advanceHandle)
        m_s.delays.cancel(m_advanceHandle);
    QPointer<SetupView> self(this);
    m_advanceHandle = m_s.delays.after(0.8, [self] {
        if (!self)
            return;
        self->m_advanceHandle = 0;
        if (self->m_step != self->m_setup.numbers.seesStep)
            return;
        self->advance();
        if (self->m_s.bringToFront)
            self->m_s.bringToFront();
    });
}

void SetupView::switchOffChatApps()
{
    if (m_talkDefaultsSet)
        return;
    // A fixed order, so settings.json is written the same way every time.
    QStringList ids(chatApps().begin(), chatApps().end());
    std::sort(ids.begin(), ids.end());
    for (const QString& id : ids) {
        QSet<QString> off = m_s.seeing.off();
        off.insert(id);
        m_s.seeing.setOff(off);
    }
    m_talkDefaultsSet = true;
}

void SetupView::syncPanels()
{
    // Each panel starts with fresh editing state whenever its page comes on screen. A
    // panel whose page has gone stays until it is replaced, so a page on its way out
    // never loses its model.
    using P = SetupSteps::Page;
    const P p = page();
    bool made = false;
    if (p == P::signIn && m_panelPage != P::signIn) {
        if (m_signIn)
            m_signIn->deleteLater();
        m_signIn = new SignInPanel(*m_s.account, m_s.clock, *m_s.opener, *m_s.catalog, this);
        made = true;
    }
    if (p == P::youreIn && m_panelPage != p) {
        if (m_youreIn)
            m_youreIn->deleteLater();
        m_youreIn = new YoureInPanel(*m_s.account, m_s.state, this);
        made = true;
    }
    if (p == P::apps && !m_picker && m_s.catalog) {
        if (!m_installed)
            m_installed = std::make_unique<InstalledApps>(m_s.runtime, *m_s.catalog);
        m_picker = new AppPicker(m_s.runtime, m_s.seeing, *m_installed, 5, this);
        made = true;
    }
    m_panelPage = p;
    if (made)
        emit panelsChanged();
}

QObject* SetupView::pickerObject() const { return m_picker.data(); }

} // namespace vesk
