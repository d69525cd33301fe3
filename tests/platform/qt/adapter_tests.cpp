// Unit tests of the Qt adapters on the offscreen platform: the translations that the end-to-end
// tests see only from afar (exact frame pixels, Exec quoting, file replacement, the sound
// output without a server, menu building, the help box's modality, the link colours).
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QtMath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <future>

#include "pulse_output.h"
#include "autostart_entry.h"
#include "chart/catalogue.h"
#include "chart_panel.h"
#include "link_label.h"
#include "message_box.h"
#include "pictures.h"
#include "platform_choice.h"
#include "popup_menu.h"
#include "status_notifier_item.h"
#include "mixer/mixer.h"
#include "ui/window_designs.h"

using namespace fonika;

namespace {

QColor qColour(Colour c) { return QColor(c.red, c.green, c.blue); }

std::shared_future<QImage> chartPicture(DisplayScale scale = {}) {
    std::promise<QImage> picture;
    picture.set_value(qt::imageForScale(mainWindowDesign().chartPicture, scale));
    return picture.get_future().share();
}

// Runs `check` on the application's active popup or modal window once it is shown.
void whenShown(std::function<bool()> check) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, check] {
        if (check()) timer->deleteLater();
    });
    timer->start();
}

}  // namespace

// Captures what a link asks the desktop to open, instead of starting a browser.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

class AdapterTests : public QObject {
    Q_OBJECT

private slots:
    // ---- 画板 ----
    void chartPanelStartsWithTheChartPicture() {
        qt::ChartPanel panel(chartPicture());
        const QImage chart = qt::pixmapFromGif(mainWindowDesign().chartPicture.natural).toImage();
        QCOMPARE(panel.size(), (Size{530, 459}));
        QCOMPARE(panel.canvas().toImage().convertToFormat(QImage::Format_RGB32),
                 chart.convertToFormat(QImage::Format_RGB32));
    }

    // On a scaled screen the panel holds the chart for that scale in device pixels, the size Qt
    // gives the view there (a half pixel rounded up, filled with the button face), and still
    // answers with its logical size.
    void chartPanelOnAScaledScreenHoldsTheScaledChart() {
        for (const int dpi : {120, 144, 192}) {
            const DisplayScale scale{dpi};
            qt::ChartPanel panel(chartPicture(scale), scale);
            QCOMPARE(panel.size(), (Size{530, 459}));
            const QImage canvas = panel.canvas().toImage().convertToFormat(QImage::Format_RGB32);
            const QImage chart = qt::imageForScale(mainWindowDesign().chartPicture, scale);
            QCOMPARE(canvas.size(), QSize(qCeil(530 * scale.factor()), qCeil(459 * scale.factor())));
            QCOMPARE(chart.size(), QSize(scale.toScreen(530), scale.toScreen(459)));
            QCOMPARE(canvas.copy(QRect(QPoint(0, 0), chart.size())), chart);
        }
    }

    // A 5 px pen centred on the edges: 2 px outside and 2 inside, square corners, hollow inside;
    // everything else stays the chart picture. On a scaled screen the edges and the pen are
    // scaled, in device pixels, as the Windows program draws them.
    void rectangleIsAFivePixelFrameCentredOnItsEdges() {
        struct Case {
            int dpi;
            QRect outer, inner;  // device pixels
        };
        const Case cases[] = {
            {96, QRect(QPoint(345, 114), QPoint(386, 151)), QRect(QPoint(350, 119), QPoint(381, 146))},
            // 347 x 1.25 = 433.75 -> 434, 384 -> 480, 116 -> 145, 149 -> 186; a 6 px pen, 3 outside
            {120, QRect(QPoint(431, 142), QPoint(482, 188)), QRect(QPoint(437, 148), QPoint(476, 182))},
            // 347 x 1.5 = 520.5 -> 520, 576, 174, 223.5 -> 223; a 7 px pen, 3 outside
            {144, QRect(QPoint(517, 171), QPoint(579, 226)), QRect(QPoint(524, 178), QPoint(572, 219))},
            {192, QRect(QPoint(689, 227), QPoint(772, 302)), QRect(QPoint(699, 237), QPoint(762, 292))},
        };
        for (const Case& c : cases) {
            const DisplayScale scale{c.dpi};
            qt::ChartPanel panel(chartPicture(scale), scale);
            const QImage chart = panel.canvas().toImage().convertToFormat(QImage::Format_RGB32);
            panel.setPenColour({255, 0, 0});
            panel.drawRectangle(384, 149, 347, 116);  // corners in either order
            const QImage drawn = panel.canvas().toImage().convertToFormat(QImage::Format_RGB32);
            int framePixels = 0;
            for (int y = 0; y < drawn.height(); ++y) {
                for (int x = 0; x < drawn.width(); ++x) {
                    const bool onFrame = c.outer.contains(x, y) && !c.inner.contains(x, y);
                    if (onFrame) {
                        ++framePixels;
                        QCOMPARE(drawn.pixelColor(x, y), QColor(255, 0, 0));
                    } else if (drawn.pixel(x, y) != chart.pixel(x, y)) {
                        QFAIL(qPrintable(QStringLiteral("%1 dpi: pixel %2,%3 changed outside the frame")
                                             .arg(c.dpi).arg(x).arg(y)));
                    }
                }
            }
            QCOMPARE(framePixels, c.outer.width() * c.outer.height() - c.inner.width() * c.inner.height());
        }
    }

    // The press animation ends in a 2 x 2 rectangle: with the pen it is a solid 7 x 7 square.
    void smallRectangleIsASolidSquare() {
        qt::ChartPanel panel(chartPicture());
        panel.setPenColour({255, 255, 0});
        panel.drawRectangle(364, 131, 366, 133);
        const QImage drawn = panel.canvas().toImage();
        for (int y = 129; y <= 135; ++y) {
            for (int x = 362; x <= 368; ++x) QCOMPARE(drawn.pixelColor(x, y), QColor(255, 255, 0));
        }
        QVERIFY(drawn.pixelColor(361, 132) != QColor(255, 255, 0));
        QVERIFY(drawn.pixelColor(369, 132) != QColor(255, 255, 0));
    }

    // A clear repaints only where frames were drawn since the last one: every frame, wherever it
    // lay (across the panel's edges too), must be gone, after one clear and after a second.
    void clearErasesEveryFrameAndThePenColourStays() {
        qt::ChartPanel panel(chartPicture());
        const QImage chart = panel.canvas().toImage();
        panel.setPenColour({255, 255, 0});
        panel.drawRectangle(157, 116, 194, 149);
        panel.drawRectangle(0, 0, 530, 459);      // the panel's own edges: half of the pen outside
        panel.drawRectangle(520, 450, 600, 500);  // mostly beyond the panel
        panel.drawRectangle(300, 200, 290, 190);  // corners in the other order
        panel.clear();
        QCOMPARE(panel.canvas().toImage(), chart);
        panel.clear();
        QCOMPARE(panel.canvas().toImage(), chart);
        panel.drawRectangle(157, 116, 194, 149);
        QCOMPARE(panel.canvas().toImage().pixelColor(157, 130), QColor(255, 255, 0));
        panel.clear();
        QCOMPARE(panel.canvas().toImage(), chart);
    }

    void panelCursorFollowsTheShapeOnItsView() {
        qt::ChartPanel panel(chartPicture());
        QWidget view;
        panel.setView(&view);
        QCOMPARE(panel.cursor(), PointerShape::arrow);
        panel.setCursor(PointerShape::hand);
        QCOMPARE(panel.cursor(), PointerShape::hand);
        QCOMPARE(view.cursor().shape(), Qt::PointingHandCursor);
        panel.setCursor(PointerShape::arrow);
        QCOMPARE(view.cursor().shape(), Qt::ArrowCursor);
    }

    // ---- the window system ----
    void platformIsXWhereverAnXDisplayIsOfferedUnlessTheUserChose() {
        struct Case {
            const char* what;
            qt::SessionFacts session;
            std::optional<std::string> platform;
        };
        const Case cases[] = {
            {"Wayland session with Xwayland", {"", ":1", "wayland-0", false, false}, "xcb;wayland"},
            {"Wayland session handing over its socket, with Xwayland", {"", ":1", "", true, false}, "xcb;wayland"},
            {"Wayland alone", {"", "", "wayland-0", false, false}, "wayland"},
            {"X alone: Qt's default", {"", ":0", "", false, false}, std::nullopt},
            {"no display at all: Qt's default", {"", "", "", false, false}, std::nullopt},
            {"the user chose Wayland", {"wayland", ":1", "wayland-0", false, false}, std::nullopt},
            {"the user chose X", {"xcb", "", "wayland-0", false, false}, std::nullopt},
            {"the user chose with -platform", {"", ":1", "wayland-0", false, true}, std::nullopt},
        };
        for (const Case& c : cases) {
            QVERIFY2(qt::platformFor(c.session) == c.platform, c.what);
        }
    }

    void platformArgumentIsFoundInEitherSpelling() {
        char program[] = "fonika";
        char hidden[] = "隐藏";
        char single[] = "-platform";
        char twin[] = "--platform";
        char wayland[] = "wayland";
        char* none[] = {program, hidden, wayland};
        char* one[] = {program, single, wayland};
        char* two[] = {program, hidden, twin, wayland};
        QVERIFY(!qt::sessionOf(3, none).platformArgument);
        QVERIFY(qt::sessionOf(3, one).platformArgument);
        QVERIFY(qt::sessionOf(4, two).platformArgument);
        char* programOnly[] = {single};  // argv[0] is the program, never an argument
        QVERIFY(!qt::sessionOf(1, programOnly).platformArgument);
    }

    void keyStateIsCtrlShiftAltBits() {
        QCOMPARE(qt::keyStateOf(Qt::NoModifier), 0);
        QCOMPARE(qt::keyStateOf(Qt::ControlModifier), keyCtrl);
        QCOMPARE(qt::keyStateOf(Qt::ControlModifier | Qt::ShiftModifier), keyCtrl | keyShift);
        QCOMPARE(qt::keyStateOf(Qt::AltModifier | Qt::MetaModifier), keyAlt);
    }

    // ---- start with the system ----
    void execValueQuotesAndEscapesAsTheDesktopEntryRulesSay() {
        const std::string hidden = "隐藏";
        QCOMPARE(qt::desktopExecValue("/opt/fonika/fonika", {hidden}), std::string("/opt/fonika/fonika 隐藏"));
        QCOMPARE(qt::desktopExecValue("/home/li/My Apps/fonika", {hidden}),
                 std::string("\"/home/li/My Apps/fonika\" 隐藏"));
        // Inside quotes " ` $ \ take a backslash; then the value's own escape doubles every
        // backslash; % is doubled everywhere.
        QCOMPARE(qt::desktopExecValue("/tmp/a\"b`c$d\\e/fonika", {hidden}),
                 std::string("\"/tmp/a\\\\\"b\\\\`c\\\\$d\\\\\\\\e/fonika\" 隐藏"));
        QCOMPARE(qt::desktopExecValue("/tmp/100%/fonika", {hidden}), std::string("/tmp/100%%/fonika 隐藏"));
        QCOMPARE(qt::desktopExecValue("/tmp/(x)/fonika", {std::string()}), std::string("\"/tmp/(x)/fonika\" \"\""));
        QCOMPARE(qt::desktopExecValue("/tmp/a\nb/fonika", {hidden}), std::string("\"/tmp/a\\nb/fonika\" 隐藏"));
        // A folder name that is no UTF-8 keeps its bytes.
        QCOMPARE(qt::desktopExecValue("/tmp/\xff\xfe/fonika", {hidden}), std::string("/tmp/\xff\xfe/fonika 隐藏"));
    }

    // GLib looks for the command's program before it turns %% into %: such a path goes to env,
    // or, where env would take it for a variable (an =), to sh; so does a path that is no UTF-8,
    // as a desktop file holds only UTF-8. sh gets it in octal escapes (every backslash and byte
    // above ASCII), which printf %b decodes. Every other path is the command itself.
    void commandHandsToShWhatALauncherCannotTakeAsTheProgram() {
        const std::string hidden = "隐藏";
        const std::string shell = R"(sh -c "p=\\$(printf %%b. \\"\\$0\\") && exec \\"\\${p%%.}\\" \\"\\$@\\"" )";
        struct Case {
            std::string path;
            std::string command;
        };
        const Case cases[] = {
            {"/usr/bin/fonika", "/usr/bin/fonika 隐藏"},
            {"/home/li/音标 工具/fonika", "\"/home/li/音标 工具/fonika\" 隐藏"},
            {"/tmp/a\"b`c$d\\e/fonika", qt::desktopExecValue("/tmp/a\"b`c$d\\e/fonika", {hidden})},
            {"/tmp/100%/fonika", "env /tmp/100%%/fonika 隐藏"},
            {"/tmp/100% \\ 音/fonika", R"(env "/tmp/100%% \\\\ 音/fonika" 隐藏)"},
            {"/tmp/\xff\xfe/fonika", shell + R"("/tmp/\\\\377\\\\376/fonika" 隐藏)"},
            {"/tmp/a=100% \\ 音/fonika", shell + R"("/tmp/a=100%% \\\\134 \\\\351\\\\237\\\\263/fonika" 隐藏)"},
        };
        for (const Case& c : cases) {
            QCOMPARE(QByteArray::fromStdString(qt::desktopCommand(c.path, {hidden})), QByteArray::fromStdString(c.command));
        }

        // The entry is UTF-8 throughout; TryExec names the plain path, and a path that is no
        // UTF-8 cannot be named there.
        const std::string odd = qt::desktopEntryText({"Tavimo(Qira)", "/tmp/\xff\xfe/fonika", hidden});
        QCOMPARE(QString::fromUtf8(odd).toUtf8().toStdString(), odd);
        QVERIFY(odd.find("TryExec") == std::string::npos);
        const std::string percent = qt::desktopEntryText({"Tavimo(Qira)", "/tmp/100%/fonika", hidden});
        QVERIFY(percent.find("\nTryExec=/tmp/100%/fonika\n") != std::string::npos);
    }

    void autostartFolderFollowsXdgConfigHomeThenHome() {
        const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
        const QByteArray savedHome = qgetenv("HOME");
        struct Case {
            const char* config;  // nullptr: unset
            const char* home;
            std::optional<std::string> folder;
        };
        const Case cases[] = {
            {"/somewhere/config", "/home/li", "/somewhere/config/autostart"},
            {"", "/home/li", "/home/li/.config/autostart"},
            {"relative/config", "/home/li", "/home/li/.config/autostart"},  // not absolute: ignored
            {nullptr, "/home/\xff\xfe", "/home/\xff\xfe/.config/autostart"},
            {nullptr, nullptr, std::nullopt},  // no home at all: no folder, never "/.config"
            {nullptr, "", std::nullopt},
            {"relative", "relative", std::nullopt},
        };
        for (const Case& c : cases) {
            c.config ? qputenv("XDG_CONFIG_HOME", c.config) : qunsetenv("XDG_CONFIG_HOME");
            c.home ? qputenv("HOME", c.home) : qunsetenv("HOME");
            QCOMPARE(qt::autostartDirectory(), c.folder);
        }
        qputenv("XDG_CONFIG_HOME", savedConfig);
        qputenv("HOME", savedHome);
    }

    void autostartEntryIsWrittenWholeAndRemovedAlone() {
        QTemporaryDir config;
        const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        StartEntry entry;
        entry.name = "Tavimo(Qira)";
        entry.executablePath = "/opt/Fonika Qira/fonika";
        entry.argument = "隐藏";
        qt::AutostartEntry autostart;
        QCOMPARE(autostart.writeStartEntry(entry), Problem());  // the autostart folder does not exist yet
        const QString path = config.path() + QStringLiteral("/autostart/Tavimo(Qira).desktop");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Shown as the launcher is, and skipped by launchers once the program is gone.
        QCOMPARE(QString::fromUtf8(file.readAll()),
                 QStringLiteral("[Desktop Entry]\nType=Application\nName=Fonika(Qira)\nIcon=org.example.fonika\n"
                                "TryExec=/opt/Fonika Qira/fonika\nExec=\"/opt/Fonika Qira/fonika\" 隐藏\nTerminal=false\n"));
        file.close();
        QFile other(config.path() + QStringLiteral("/autostart/other.desktop"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        // Asked again for the same entry (every start does): the file is not replaced.
        struct stat before{};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);
        QCOMPARE(autostart.writeStartEntry(entry), Problem());
        struct stat after{};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        // A different one (the program moved): replaced whole, leaving nothing behind.
        entry.executablePath = "/usr/bin/fonika";
        QCOMPARE(autostart.writeStartEntry(entry), Problem());
        QCOMPARE(QDir(config.path() + QStringLiteral("/autostart")).entryList(QDir::Files).size(), 2);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("\nExec=/usr/bin/fonika 隐藏\n"));
        file.close();
        QCOMPARE(autostart.removeStartEntry(entry), Problem());
        QVERIFY(!QFile::exists(path));
        QVERIFY(QFile::exists(other.fileName()));
        QCOMPARE(autostart.removeStartEntry(entry), Problem());  // nothing to remove: nothing happens

        // A folder that cannot be made: the problem names the entry and the reason.
        qputenv("XDG_CONFIG_HOME", (config.path() + QStringLiteral("/autostart/other.desktop")).toUtf8());
        const Problem problem = autostart.writeStartEntry(entry);
        QVERIFY(problem && problem->find("Not a directory") != std::string::npos);
        qputenv("XDG_CONFIG_HOME", saved);
    }

    // ---- sound ----
    // No sound server: waking the output returns at once, the clip that waits is dropped once the
    // attempts to reach the server have failed (it must not burst out minutes later), and one
    // line says so on stderr, not one per clip.
    void withoutASoundServerClipsAreDroppedAndTheFailureToldOnce() {
        QTemporaryDir dir;
        qputenv("PULSE_SERVER", QFile::encodeName(QStringLiteral("unix:%1/no-server.sock").arg(dir.path())));
        int pipe[2];
        QVERIFY(::pipe(pipe) == 0);
        const int savedStderr = ::dup(2);
        ::dup2(pipe[1], 2);
        ::close(pipe[1]);
        Mixer mixer;
        std::string told;
        {
            qt::MixerSource source;
            source.mixer = &mixer;
            source.pull = [](void* m, std::int16_t* out, std::size_t frames, std::uint32_t* stops) {
                return static_cast<Mixer*>(m)->pull(out, frames, stops);
            };
            source.playing = [](void* m) { return static_cast<Mixer*>(m)->isPlaying(); };
            qt::PulseOutput output(source);
            for (int clip : {2, 7}) {
                QVERIFY(mixer.playClip(phonemeClip(clip)));
                output.wake();
                QTRY_VERIFY_WITH_TIMEOUT(!mixer.isPlaying(), 10000);
            }
        }
        ::dup2(savedStderr, 2);
        ::close(savedStderr);
        char buffer[4096];
        ssize_t n = 0;
        ::fcntl(pipe[0], F_SETFL, O_NONBLOCK);
        while ((n = ::read(pipe[0], buffer, sizeof buffer)) > 0) told.append(buffer, static_cast<std::size_t>(n));
        ::close(pipe[0]);
        qunsetenv("PULSE_SERVER");
        QCOMPARE(std::count(told.begin(), told.end(), '\n'), 1L);
        QVERIFY2(told.find("fonika: no sound: cannot reach the sound server") == 0, told.c_str());
    }

    // ---- the context menu ----
    void menuShowsTheEntriesAndReturnsTheChosenId() {
        std::vector<MenuEntry> entries = {
            {1, "移过时发音", false, true, false}, {2, " Ctrl键时忽略", false, false, false},
            {3, "-", true, false, false},         {4, "取消菜单", false, false, true},
            {5, "退出", false, false, false}};
        QPoint shownAt;
        QStringList texts;
        QList<bool> checkable, checked, enabled;
        int separators = 0;
        whenShown([&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr) return false;
            shownAt = menu->pos();
            for (QAction* a : menu->actions()) {
                if (a->isSeparator()) {
                    ++separators;
                    continue;
                }
                texts << a->text();
                checkable << a->isCheckable();
                checked << a->isChecked();
                enabled << a->isEnabled();
            }
            menu->setActiveAction(menu->actions().last());
            QTest::keyClick(menu, Qt::Key_Return);
            return true;
        });
        qt::PopupMenu popup;
        const std::optional<std::int32_t> chosen = popup.popUpMenu(entries, 103, 203);
        QCOMPARE(chosen, std::optional<std::int32_t>(5));
        QCOMPARE(shownAt, QPoint(103, 203));
        QCOMPARE(texts, (QStringList{QStringLiteral("移过时发音"), QStringLiteral(" Ctrl键时忽略"),
                                     QStringLiteral("取消菜单"), QStringLiteral("退出")}));
        // Only a checked item carries a mark; an unchecked setting shows none.
        QCOMPARE(checkable, (QList<bool>{true, false, false, false}));
        QCOMPARE(checked, (QList<bool>{true, false, false, false}));
        QCOMPARE(enabled, (QList<bool>{true, true, false, true}));
        QCOMPARE(separators, 1);
    }

    void dismissedMenuChoosesNothing() {
        whenShown([] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr) return false;
            QTest::keyClick(menu, Qt::Key_Escape);
            return true;
        });
        qt::PopupMenu popup;
        QCOMPARE(popup.popUpMenu({{1, "关于", false, false, false}}, 10, 10), std::nullopt);
    }

    // ---- the help box ----
    // Not modal: other windows keep answering while it is open; the call returns once it is
    // dismissed; the CR LF line ends become line breaks. No Qt translation is loaded: its one
    // button says 确定 itself, as the OK button of a Chinese system does, with no icon.
    void helpBoxIsAWarningWithOkThatBlocksOnlyItsCaller() {
        QWidget other;
        other.show();
        bool timerRan = false;
        QTimer::singleShot(20, [&] { timerRan = true; });
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        Qt::WindowModality modality = Qt::ApplicationModal;
        bool onTop = false, otherEnabled = false;
        int buttons = 0;
        QString buttonText;
        bool buttonIcon = true;
        whenShown([&] {
            QMessageBox* box = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* b = qobject_cast<QMessageBox*>(w); b != nullptr && b->isVisible()) box = b;
            }
            if (box == nullptr || !timerRan) return false;
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            modality = box->windowModality();
            onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            otherEnabled = other.isEnabled() && !QApplication::activeModalWidget();
            buttons = static_cast<int>(box->buttons().size());
            buttonText = box->button(QMessageBox::Ok)->text();
            buttonIcon = !box->button(QMessageBox::Ok)->icon().isNull();
            box->button(QMessageBox::Ok)->click();
            return true;
        });
        qt::MessageBox messageBox;
        messageBox.showMessage("第一段\r\n\r\n第二段", "信息：");
        QVERIFY(timerRan);
        QCOMPARE(title, QStringLiteral("信息："));
        QCOMPARE(text, QStringLiteral("第一段\n\n第二段"));
        QCOMPARE(icon, QMessageBox::Warning);
        QCOMPARE(modality, Qt::NonModal);
        QVERIFY(onTop);
        QVERIFY(otherEnabled);
        QCOMPARE(buttons, 1);
        QCOMPARE(buttonText, QStringLiteral("确定"));
        QVERIFY(!buttonIcon);
    }

    // ---- the menu a D-Bus tray shows ----
    // Each kind of entry as dbusmenu describes it; the layout as a host asks for it (the root and
    // its children, one entry alone, no children, only some properties).
    void exportedMenuDescribesEachEntryAsItStands() {
        // id, caption, separator, checked, disabled, checkable
        const MenuEntry setting{1, "移过时发音", false, false, false, true};
        const MenuEntry checkedSetting{2, " Ctrl键时忽略", false, true, false, true};
        const MenuEntry separator{3, "", true, false, false, false};
        const MenuEntry command{4, "帮助", false, false, false, false};
        const MenuEntry greyed{5, "a_b", false, false, true, false};
        const QVariantMap off = qt::dbusMenuProperties(setting);
        QCOMPARE(off.value("label").toString(), QStringLiteral("移过时发音"));
        QCOMPARE(off.value("toggle-type").toString(), QStringLiteral("checkmark"));
        QCOMPARE(off.value("toggle-state").toInt(), 0);
        QVERIFY(!off.contains("enabled"));
        QCOMPARE(qt::dbusMenuProperties(checkedSetting).value("toggle-state").toInt(), 1);
        QCOMPARE(qt::dbusMenuProperties(separator), (QVariantMap{{"type", QStringLiteral("separator")}}));
        QCOMPARE(qt::dbusMenuProperties(command), (QVariantMap{{"label", QStringLiteral("帮助")}}));
        const QVariantMap grey = qt::dbusMenuProperties(greyed);
        QCOMPARE(grey.value("enabled"), QVariant(false));
        QCOMPARE(grey.value("label").toString(), QStringLiteral("a__b"));  // "_" alone marks a mnemonic

        const std::vector<MenuEntry> entries{setting, checkedSetting, separator, command, greyed};
        const qt::DBusMenuLayout all = qt::dbusMenuLayout(entries, 0, -1, {});
        QCOMPARE(all.id, 0);
        QCOMPARE(all.properties.value("children-display").toString(), QStringLiteral("submenu"));
        QCOMPARE(all.children.size(), entries.size());
        for (std::size_t n = 0; n < entries.size(); ++n) {
            QCOMPARE(all.children[n].id, entries[n].id);
            QCOMPARE(all.children[n].properties, qt::dbusMenuProperties(entries[n]));
        }
        QVERIFY(qt::dbusMenuLayout(entries, 0, 0, {}).children.empty());
        const qt::DBusMenuLayout one = qt::dbusMenuLayout(entries, 2, -1, {"toggle-state"});
        QCOMPARE(one.id, 2);
        QCOMPARE(one.properties, (QVariantMap{{"toggle-state", 1}}));
        QVERIFY(one.children.empty());
        QVERIFY(qt::dbusMenuLayout(entries, 99, -1, {}).properties.isEmpty());
    }

    // ---- the about window's links ----
    void linkIsBlueRedUnderThePointerAndMagentaOnceOpened() {
        const AboutWindowDesign& design = aboutWindowDesign();
        const AboutControl* mail = nullptr;
        for (const AboutControl& c : design.controls) {
            if (c.linkKind == LinkKind::email) mail = &c;
        }
        QVERIFY(mail != nullptr);
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher, "open");
        QWidget window;
        qt::LinkLabel link(&window, design, *mail);
        link.setGeometry(0, 0, mail->width, mail->height);
        window.show();
        auto colour = [&] { return link.palette().color(QPalette::WindowText); };
        QCOMPARE(colour(), qColour(design.linkColour));
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(&link, &enter);
        QCOMPARE(colour(), qColour(design.linkHoverColour));
        QTest::mouseClick(&link, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(catcher.opened, (QList<QUrl>{QUrl(QString::fromStdString(linkOpenText(*mail)))}));
        QVERIFY(catcher.opened.first().toString().startsWith(QStringLiteral("mailto:")));
        QVERIFY(link.visited());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&link, &leave);
        QCOMPARE(colour(), qColour(design.linkVisitedColour));
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    }
};

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    AdapterTests tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "adapter_tests.moc"
