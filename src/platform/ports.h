// The few types that every part of the program shares, and the ports: what a platform must supply
// to the portable logic, and nothing else. The logic includes only this header and the standard
// library; each platform (Win32, Qt, the in-memory test adapter) supplies an adapter for every
// port. What the program does itself is not here: it mixes its sound (mixer/mixer.h), to an output
// that a platform supplies, and keeps its INI settings file (settings/ini_settings_file.h) in a
// file store that a platform supplies.
//
// Conventions for all ports:
// - Every call comes from the one window thread, except where a port says otherwise.
// - Texts are UTF-8. An adapter converts at the system boundary (wide API on Windows, QString in
//   Qt; the settings file keeps its GBK bytes). Paths are UTF-8 on Windows; elsewhere they are
//   the bytes the system gives, which need not be UTF-8, and go back to the system unchanged.
// - Failures are silent: a port reports what the logic needs to know and swallows the rest. Where
//   the user would lose something (the settings, the start entry) the port says why in words, and
//   the logic passes one line on through reportProblem().
// - A port call on a window that no longer exists does nothing (a read-aloud may still finish its
//   last step after the main window was closed).
// - The ports speak the program's language, not a platform's: no message numbers, handles or
//   system records cross them. Events go the other way: an adapter turns a platform event into
//   a call of the core's handler (app/, chart/, shell/), reaching the program through the
//   ProgramBinding it was given when it was made (program/program.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fonika {

// A read-only view of constant bytes: an embedded clip or picture. The viewer neither owns nor frees
// them.
using Bytes = std::span<const unsigned char>;

// The key-state bits that come with every pointer event. "Ctrl alone" is exactly keyCtrl.
inline constexpr std::int32_t keyCtrl = 1;
inline constexpr std::int32_t keyShift = 2;
inline constexpr std::int32_t keyAlt = 4;

struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Colour&, const Colour&) = default;
};

enum class PointerShape { arrow, hand };

struct Size {
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// How far a screen is scaled: its dots per inch, 96 at 100 %, 120 at 125 %, 144 at 150 %, 192 at
// 200 %. The program's own geometry (the chart, its hot spots and frames, the window designs, the
// card's and the menu's distance from the pointer) is in pixels of a 96-dpi screen: design pixels.
// At 96 dpi both translations leave every number as it is.
struct DisplayScale {
    std::int32_t dpi = 96;

    // Where design pixel x begins on this screen: the first screen pixel whose centre lies in it.
    // A length translates as the position of its far edge, so that a picture of 530 design pixels
    // drawn at 0 covers screen pixels 0 .. toScreen(530) - 1.
    constexpr std::int32_t toScreen(std::int32_t design) const {
        // ceil(x * dpi / 96 - 1/2), in integers.
        return floorDivide(2 * std::int64_t{design} * effectiveDpi() - 96 + 191, 192);
    }
    // The design pixel under the centre of screen pixel x; toDesign(toScreen(x)) is x again.
    constexpr std::int32_t toDesign(std::int32_t screen) const {
        // floor((x + 1/2) * 96 / dpi), in integers.
        return floorDivide((2 * std::int64_t{screen} + 1) * 48, effectiveDpi());
    }
    constexpr bool isNatural() const { return effectiveDpi() == 96; }
    // A factor for platforms that scale by one (Qt's device pixel ratio).
    constexpr double factor() const { return static_cast<double>(effectiveDpi()) / 96.0; }

    friend constexpr bool operator==(const DisplayScale& a, const DisplayScale& b) {
        return a.effectiveDpi() == b.effectiveDpi();
    }

private:
    // Below 100 % no screen is scaled: it counts as 96.
    constexpr std::int64_t effectiveDpi() const { return dpi < 96 ? 96 : dpi; }
    static constexpr std::int32_t floorDivide(std::int64_t n, std::int64_t d) {
        const std::int64_t q = n / d;
        return static_cast<std::int32_t>(q * d > n ? q - 1 : q);
    }
};

// A picture the program carries in two sizes: at its natural size, shown as it is at 96 dpi, and
// at twice that size, for screens scaled above 100 % (shown as it is at 200 %, scaled down and
// filtered between).
struct PictureBytes {
    Bytes natural;
    Bytes doubled;
    // The one to draw at this scale.
    Bytes forScale(DisplayScale scale) const { return scale.isNatural() || doubled.empty() ? natural : doubled; }
};

// ---------------------------------------------------------------------------------------------------
// 画板, the chart panel: the chart picture over the whole client area of the main window, with a
// persistent off-screen copy so that drawn frames survive being covered. Its pen is solid and 5
// pixels wide, centred on the outline; its brush is hollow.
// Chart coordinates (the rectangles drawn, the pointer events' positions) are design pixels of the
// 530 x 459 chart on every screen; the panel shows the chart, its frames and its pen at the scale
// of the screen it is on, and hands the pointer's position back in design pixels.
// Each drawing call (clear, drawRectangle) is on the screen when it returns: the press animation
// sleeps between its frames without serving any message, so a drawing left for a later repaint
// would never be seen.
class ChartPanelPort {
public:
    virtual ~ChartPanelPort() = default;
    // Repaints the chart picture over the whole panel, erasing every frame drawn before.
    virtual void clear() = 0;
    // Outlines the rectangle with the current pen; the corners may come in any order.
    virtual void drawRectangle(std::int32_t left, std::int32_t top, std::int32_t right,
                               std::int32_t bottom) = 0;
    virtual void setPenColour(Colour colour) = 0;
    virtual PointerShape cursor() const = 0;
    virtual void setCursor(PointerShape shape) = 0;
    // The panel's size on the screen, in the units of the main window's sizes: 530 x 459 at
    // 96 dpi, scaled with the window's screen elsewhere.
    virtual Size size() const = 0;
};

// MainWindow: the fixed-size chart window.
class MainWindowPort {
public:
    virtual ~MainWindowPort() = default;
    // Creates the window hidden, centred on the primary screen with its nominal outer size, with
    // the chart panel in it. Called once at start-up.
    virtual void load() = 0;
    virtual bool exists() const = 0;  // false once the window has been destroyed
    virtual bool isVisible() const = 0;
    virtual void setVisible(bool visible) = 0;
    // Shown but minimised (to the taskbar).
    virtual bool isMinimised() const = 0;
    // Shown, and part of it is hidden by another program's window above it: what the user sees
    // (a platform that cannot know the stacking order says whether it is not the active window).
    virtual bool isCovered() const = 0;
    // Shows the window restored (not minimised), in front of the other windows, and activates it.
    virtual void showInFront() = 0;
    // Into or out of the topmost band, without moving, resizing or activating the window.
    virtual void setAlwaysOnTop(bool onTop) = 0;
    // While on, an Esc key press in the window is turned into a close request at once.
    virtual void setEscCloses(bool escCloses) = 0;
    virtual Size outerSize() const = 0;
    virtual Size clientSize() const = 0;
    virtual void setOuterSize(Size size) = 0;  // keeps the top-left corner
};

// CardWindow: the owned, borderless pop-up that shows one information card.
class CardWindowPort {
public:
    virtual ~CardWindowPort() = default;
    // Creates the card hidden, owned by the main window (no taskbar button, destroyed with it).
    virtual void load() = 0;
    virtual bool exists() const = 0;
    // A 300 x 304 GIF (or its double for a scaled screen), drawn at the client area's top-left
    // corner at its natural size on a 96-dpi screen and scaled with the screen elsewhere. The card
    // is about to be shown beside the pointer: it takes the size and scale of the screen there.
    virtual void setPicture(PictureBytes gif) = 0;
    // 309 x 314 at 96 dpi, scaled with the card's screen elsewhere (screen pixels).
    virtual Size outerSize() const = 0;
    virtual void move(std::int32_t left, std::int32_t top) = 0;
    // Makes the card visible and activates it, so that it takes the keyboard focus.
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool isVisible() const = 0;
    // Starts moving the card with the pointer, as if its title bar had been grabbed, until the left
    // button is released. Win32 runs the system's move loop and returns after the release; Qt
    // hands the move to the window manager and returns at once. Nothing the program does after
    // the call depends on which.
    virtual void dragWithPointer() = 0;
};

class Mixer;  // mixer/mixer.h

// The sound output: an audio stream of the platform's that plays what the program's mixer mixes,
// pulling the samples on a thread of its own (the mixer's thread contract: mixer/mixer.h). The
// program attaches its mixer when it is made and detaches it before it ends; in between the mixer
// tells the output of every start and stop.
class SoundOutputPort {
public:
    virtual ~SoundOutputPort() = default;
    // The output may pull from this mixer from now on. Returns at once.
    virtual void attach(Mixer& mixer) = 0;
    // Returns once the output no longer touches the mixer, which is about to go.
    virtual void detach() = 0;
    // The mixer started a clip (these bytes, for an adapter that records what played): an output
    // that went idle while nothing played plays again. Returns at once.
    virtual void clipStarted(Bytes clip) = 0;
    // The mixer stopped every clip: an output that queues samples ahead drops what it still holds
    // from before the stop. Returns at once.
    virtual void clipsStopped() = 0;
};

// The window thread's message loop and waits.
class MessageLoopPort {
public:
    virtual ~MessageLoopPort() = default;
    // Dispatches the messages already queued for the window thread, one after another, and returns
    // when none is left. A pending quit request is left queued and ends the processing.
    virtual void processPendingMessages() = 0;
    // Blocks the thread; a negative value counts as 0. Messages are not processed meanwhile.
    virtual void sleepMs(std::int32_t milliseconds) = 0;
    // Serves the user until the program's last window is gone; returns the exit code.
    virtual int runMessageLoop() = 0;
};

// The pointer and the primary screen, in screen pixels, read when called.
class ScreenPort {
public:
    virtual ~ScreenPort() = default;
    virtual std::int32_t cursorScreenX() const = 0;
    virtual std::int32_t cursorScreenY() const = 0;
    virtual std::int32_t screenWidth() const = 0;
    virtual std::int32_t screenHeight() const = 0;
    // The scale of the screen under the pointer, by which the program's distances from the pointer
    // (the card's, the menu's) grow there. 96 where the platform's screen pixels are design pixels
    // already (Qt scales every coordinate itself).
    virtual DisplayScale scaleAtCursor() const = 0;
};

// Facts about the running process.
class ProcessPort {
public:
    virtual ~ProcessPort() = default;
    // The arguments after the program path, split by splitCommandLine() on Windows or taken from
    // argv elsewhere.
    virtual std::vector<std::string> commandLineArguments() const = 0;
    // The full path of the executable's directory without a trailing separator, and the
    // executable's file name; both fixed at process start.
    virtual std::string executableDirectory() const = 0;
    virtual std::string executableFileName() const = 0;
    virtual char pathSeparator() const = 0;  // '\\' on Windows, '/' elsewhere
    // The folder of this user's own settings file, for a copy that cannot keep its settings
    // beside the executable (installed system-wide); it need not exist yet. Nothing where the
    // platform has no such folder, or it cannot be known.
    virtual std::optional<std::string> userSettingsDirectory() const = 0;
    // One line for the user about a fault the program runs on through (standard error, or the
    // debugger's output on Windows).
    virtual void reportProblem(std::string_view line) = 0;
    // One line for the user about a fault that ends the program before it could start: standard
    // error, and on Windows the debugger's output too.
    virtual void reportFatalProblem(std::string_view line) = 0;
    // Ends the process at once with the exit code; the platform's clean-up removes the windows.
    // Does not return.
    virtual void exitProcess(int exitCode) = 0;
};

// The context menu: a modal pop-up menu built afresh from the entries every time.
struct MenuEntry {
    std::int32_t id = 0;  // reported back when the entry is chosen
    std::string caption;
    bool separator = false;
    bool checked = false;
    bool disabled = false;
    bool checkable = false;  // a setting: it shows a mark while checked
    friend bool operator==(const MenuEntry&, const MenuEntry&) = default;
};

class MenuPort {
public:
    virtual ~MenuPort() = default;
    // Shows the entries with the menu's top-left corner at (left, top) in screen pixels (the
    // platform moves it as usual when it would leave the screen), owned by the main window; both
    // mouse buttons choose. Returns once the menu has closed: the chosen entry's id, or nothing
    // when it was dismissed.
    virtual std::optional<std::int32_t> popUpMenu(const std::vector<MenuEntry>& entries,
                                                  std::int32_t left, std::int32_t top) = 0;
};

// The message box (the program's one is the help text): an exclamation icon and an OK button,
// system-modal (it stays above all windows until dismissed) and without an owner (the program's
// windows keep answering the pointer while it is open).
class MessageBoxPort {
public:
    virtual ~MessageBoxPort() = default;
    // Shows the box and returns when it has been dismissed; messages keep being dispatched meanwhile.
    virtual void showMessage(std::string_view text, std::string_view caption) = 0;
};

// AboutWindow: the owned, borderless about box. Its layout is data (ui/window_designs.h); its
// hyperlinks open their targets through the system by themselves.
struct AboutWindowDesign;

class AboutWindowPort {
public:
    virtual ~AboutWindowPort() = default;
    virtual bool exists() const = 0;
    // Creates the window owned by the main window, centred on the screen, then shows and
    // activates it; it does not block.
    virtual void open(const AboutWindowDesign& design) = 0;
    virtual bool isMinimised() const = 0;
    virtual void restore() = 0;
    virtual void activate() = 0;
    // Destroys the window once the event being handled has returned.
    virtual void closeLater() = 0;
    // Starts moving the window with the pointer, as the card's dragWithPointer() does (returning
    // after the release on Win32, at once on Qt).
    virtual void dragWithPointer() = 0;
};

// What a path names. Symbolic links are followed.
enum class FileKind {
    missing,  // nothing there
    regular,  // a regular file, or a link that leads to one
    other,    // a folder, a device, a FIFO, a socket, a link that leads nowhere
};

struct FileFacts {
    FileKind kind = FileKind::missing;
    bool isLink = false;  // the path itself is a symbolic link
    std::string target;   // a link's final regular file (full path); otherwise the path itself
    bool writable = false;  // this process may open the file for writing
    bool readOnly = false;  // the owner's write permission is off (Windows: the read-only attribute)
};

enum class FileStatus { done, missing, notRegular, tooLarge, noTemporary, failed };

struct FileRead {
    FileStatus status = FileStatus::failed;  // done, missing, notRegular, tooLarge or failed
    std::string bytes;                       // the whole file when done
    std::string reason;                      // the system's words for a failure
};

struct FileWrite {
    FileStatus status = FileStatus::failed;  // done, noTemporary or failed
    std::string reason;
    // The path that stood in the way when it was not the file itself (the temporary file's name
    // held by a folder, say); the reason then says what it is.
    std::string obstacle;
};

// A failure the user should hear about, in words ("... is read-only"); nothing when all went well.
using Problem = std::optional<std::string>;

// Whole files, in which the program keeps its settings file (settings/ini_settings_file.h).
class FileStorePort {
public:
    virtual ~FileStorePort() = default;
    virtual FileFacts inspect(const std::string& path) = 0;
    // The bytes of a regular file, a link to one followed: tooLarge when it holds more than
    // `limit` bytes, notRegular for anything else, of which nothing is read (a FIFO would block
    // the reader, a device may never end).
    virtual FileRead readFile(const std::string& path, std::size_t limit) = 0;
    // Replaces the regular file at the path (or makes it, and its folder when missing) in one
    // atomic step: the bytes go to a temporary file in the same folder, every write, the flush
    // and the sync are checked, and only then is it renamed over the old one. So a crash or a
    // full disk leaves the old file or the new one, never a cut one. The temporary file is made new
    // and exclusive, never written through: one that a crash left (a plain file, or a link, which
    // is not followed) is removed first; anything else of its name fails the save, naming it.
    // noTemporary when the folder takes no temporary file (it cannot be written); failed for every
    // other failure. Either way the old file is unchanged.
    virtual FileWrite replaceFile(const std::string& path, std::string_view bytes) = 0;
    // Rewrites the existing regular file in place, for a folder that takes no temporary file, so
    // that at every moment a crash may come the file holds its old bytes or the new ones, either
    // perhaps followed by `filler` over and over (bytes that the file's reader takes for blanks,
    // in the file's encoding): the room is claimed first with filler appended up to the new length
    // (a full disk fails there, and the file is cut back), then the new bytes, padded with filler
    // to the file's length, go over the old ones in one write and are flushed, and only then is
    // the file cut to the new length.
    virtual FileWrite rewriteFile(const std::string& path, std::string_view bytes, std::string_view filler) = 0;
};

// The entry that starts the program, hidden, when the user logs on: its name, the executable it
// runs and the one argument it passes. Where it is kept (a value under the user's Run key, an
// autostart file) and how the command is written there is the platform's business.
struct StartEntry {
    std::string name;            // "Tavimo(Qira)"
    std::string executablePath;  // full path of the running executable
    std::string argument;        // "隐藏"
};

class StartEntryPort {
public:
    virtual ~StartEntryPort() = default;
    // Writes (or rewrites) the entry; a failure leaves the old entry, if any, as it was.
    virtual Problem writeStartEntry(const StartEntry& entry) = 0;
    // Removes the entry if there is one (none there is no problem).
    virtual Problem removeStartEntry(const StartEntry& entry) = 0;
    // Whether this system's custom is that a program makes its entry only when the user asks for
    // one (a desktop's autostart folder: nothing starts at log-on that the user did not put
    // there), rather than from its first start on (the Run value on Windows).
    virtual bool entryOnlyOnRequest() const = 0;
};

// The copies of the program that one user starts on one desktop: the first serves the user, and a
// later start hands over to it (a second icon, sound and save would fight the first's).
class OtherCopiesPort {
public:
    virtual ~OtherCopiesPort() = default;
    // Makes this copy the one that serves the user unless another copy already does: true when
    // this one is the first (later starts then reach it as onLaterCopyStarted, app/lifecycle.h),
    // false when another one runs. Where it cannot be told, true.
    virtual bool becomeFirstCopy() = 0;
    // Asks the first copy to bring its main window to the front; returns at once.
    virtual void askFirstCopyToShow() = 0;
};

// The notification-area icon: the program's own icon with a tip, as long as the main window
// exists. What the user does with it, and the desktop's tray coming back after a restart, reach
// the program as events: the icon's mouse messages (onNotifyIconMouse, app/commands.h), an entry
// chosen in a menu that the tray shows itself (onNotifyIconMenuChosen, app/commands.h), the shell
// restarted, a desktop with no notification area at all (both shell/notify_icon.h). The platform
// keeps the icon in the tray while it is shown; a tray that is not there yet, or goes away, is no
// failure.
class TrayIconPort {
public:
    virtual ~TrayIconPort() = default;
    // Shows the icon with the tip (at most 127 bytes); called again with the same tip after the
    // shell has restarted, it puts the icon back.
    virtual void showIcon(std::string_view tip) = 0;
    virtual void hideIcon() = 0;
    // A check mark of the context menu changed. A tray that shows the program's menu itself (it
    // reads the entries when it opens the menu: notifyIconMenuEntries, app/commands.h) is told to
    // read them again; a platform whose icon opens the program's own menu does nothing.
    virtual void menuMarksChanged() = 0;
};

}  // namespace fonika
