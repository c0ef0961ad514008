// A chat-like window with a known accessibility tree: a heading label holding the
// chat's name, a message field, a send button and a "Window" menu listing the chat.
//
// Driven over standard input, one command a line:
//   name <text>   sets the heading (and the menu item) to <text>
//   field <text>  puts <text> into the message field
//   where         prints the screen frames of the heading, the field and the button
//   freeze <ms>   stops answering for <ms> milliseconds (a hung application), then
//                 prints "thawed"
//   quit          ends the program
// It prints "ready" once shown, "pressed" when the button is pressed and
// "menu <text>" when a menu item is triggered.
#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <unistd.h>

namespace {

void say(const QString& line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

QString frameOf(QWidget* w)
{
    const QPoint topLeft = w->mapToGlobal(QPoint(0, 0));
    return QStringLiteral("%1 %2 %3 %4").arg(topLeft.x()).arg(topLeft.y()).arg(w->width()).arg(w->height());
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Vesk Chat Demo"));

    QMainWindow window;
    window.setWindowTitle(QString());
    auto* central = new QWidget;
    auto* column = new QVBoxLayout(central);
    auto* heading = new QLabel(QStringLiteral("Anna Schmidt"));
    heading->setObjectName(QStringLiteral("chatTitle"));
    QFont big = heading->font();
    big.setPointSize(16);
    big.setBold(true);
    heading->setFont(big);
    column->addWidget(heading);
    column->addStretch(1);
    auto* row = new QHBoxLayout;
    auto* field = new QLineEdit;
    field->setAccessibleName(QStringLiteral("Message"));
    auto* send = new QPushButton(QStringLiteral("Send"));
    row->addWidget(field, 1);
    row->addWidget(send);
    column->addLayout(row);
    window.setCentralWidget(central);

    QMenu* windowMenu = window.menuBar()->addMenu(QStringLiteral("Window"));
    windowMenu->addAction(QStringLiteral("Minimize"));
    QAction* chatItem = windowMenu->addAction(QStringLiteral("Chat - Anna Schmidt"));
    QObject::connect(windowMenu, &QMenu::triggered, [](QAction* a) { say(QStringLiteral("menu ") + a->text()); });
    QObject::connect(send, &QPushButton::clicked, [] { say(QStringLiteral("pressed")); });

    window.resize(640, 400);
    window.move(40, 40);
    window.show();
    window.activateWindow();
    QTimer::singleShot(0, [] { say(QStringLiteral("ready")); });

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QTextStream in(stdin);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        const QString line = in.readLine();
        if (line.isNull() || line == QLatin1String("quit")) {
            app.quit();
            return;
        }
        const QString command = line.section(QLatin1Char(' '), 0, 0);
        const QString rest = line.section(QLatin1Char(' '), 1);
        if (command == QLatin1String("name")) {
            heading->setText(rest);
            chatItem->setText(QStringLiteral("Chat - ") + rest);
        } else if (command == QLatin1String("field")) {
            field->setText(rest);
        } else if (command == QLatin1String("where")) {
            say(QStringLiteral("heading ") + frameOf(heading));
            say(QStringLiteral("field ") + frameOf(field));
            say(QStringLiteral("button ") + frameOf(send));
        }
        say(QStringLiteral("done ") + command);
        if (command == QLatin1String("freeze")) {
            QThread::msleep(rest.toULong());
            say(QStringLiteral("thawed"));
        }
    });
    return app.exec();
}
