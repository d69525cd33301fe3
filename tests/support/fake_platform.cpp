#include "support/fake_platform.h"

#include <algorithm>
#include <cstdio>

#include "app/lifecycle.h"
#include "chart/catalogue.h"

namespace fonika::test {

namespace {

std::string hex(Colour c) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", c.red, c.green, c.blue);
    return buffer;
}

std::string pair(std::int32_t a, std::int32_t b) { return std::to_string(a) + "," + std::to_string(b); }

// The phoneme whose embedded clip or card these bytes are, 0 for other bytes.
std::int32_t phonemeOf(Bytes bytes, Bytes (*lookup)(std::int32_t)) {
    for (std::int32_t i = 1; i <= phonemeCount; ++i) {
        const Bytes b = lookup(i);
        if (b.data() == bytes.data() && b.size() == bytes.size()) return i;
    }
    return 0;
}

}  // namespace

std::vector<std::string> CallLog::startingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& c : calls) {
        if (c.compare(0, prefix.size(), prefix) == 0) out.push_back(c);
    }
    return out;
}

std::size_t CallLog::count(const std::string& call) const {
    return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), call));
}

std::string MemoryFileStore::resolve(const std::string& path) const {
    std::string at = path;
    for (int hops = 0; hops < 40; ++hops) {
        const auto link = links.find(at);
        if (link == links.end()) return at;
        at = link->second;
    }
    return at;
}

FileFacts MemoryFileStore::inspect(const std::string& path) {
    FileFacts facts;
    facts.isLink = links.count(path) != 0;
    facts.target = resolve(path);
    if (files.count(facts.target) != 0) {
        facts.kind = FileKind::regular;
        facts.readOnly = readOnly.count(facts.target) != 0;
        facts.writable = unwritable.count(facts.target) == 0;
    } else if (others.count(facts.target) != 0 || facts.isLink) {
        facts.kind = FileKind::other;
    }
    return facts;
}

void MemoryFileStore::note(const char* what, const std::string& path) {
    if (log_ != nullptr) log_->add(std::string(what) + " " + path.substr(path.find_last_of("\\/") + 1));
}

FileRead MemoryFileStore::readFile(const std::string& path, std::size_t limit) {
    note("file.read", path);
    ++reads;
    const std::string target = resolve(path);
    const auto it = files.find(target);
    if (it != files.end()) {
        if (it->second.size() > limit) return {FileStatus::tooLarge, {}, {}};
        return {FileStatus::done, it->second, {}};
    }
    if (others.count(target) != 0 || links.count(path) != 0) return {FileStatus::notRegular, {}, {}};
    return {FileStatus::missing, {}, "No such file or directory"};
}

FileWrite MemoryFileStore::replaceFile(const std::string& path, std::string_view bytes) {
    note("file.replace", path);
    if (others.count(path) != 0) return {FileStatus::failed, "Is a directory", {}};
    if (noTemporary) return {FileStatus::noTemporary, "Permission denied", {}};
    if (folderInTheWay) return {FileStatus::failed, "is a folder", path + ".saving"};
    if (failWrites) return {FileStatus::failed, "No space left on device", {}};
    links.erase(path);
    files[path] = std::string(bytes);
    ++replacements;
    return {FileStatus::done, {}, {}};
}

FileWrite MemoryFileStore::rewriteFile(const std::string& path, std::string_view bytes, std::string_view filler) {
    note("file.rewrite", path);
    lastFiller = std::string(filler);
    ++rewrites;
    const std::string target = resolve(path);
    if (files.count(target) == 0) return {FileStatus::failed, "No such file or directory", {}};
    if (unwritable.count(target) != 0) return {FileStatus::failed, "Permission denied", {}};
    if (failWrites) return {FileStatus::failed, "No space left on device", {}};
    files[target] = std::string(bytes);
    return {FileStatus::done, {}, {}};
}

// ---- chart panel ----
void FakeChartPanel::clear() {
    frame.reset();
    log_.add("clear");
}

void FakeChartPanel::drawRectangle(std::int32_t left, std::int32_t top, std::int32_t right,
                                   std::int32_t bottom) {
    frame = Frame{std::min(left, right), std::min(top, bottom), std::max(left, right),
                  std::max(top, bottom), pen};
    log_.add("rect " + pair(left, top) + "," + pair(right, bottom));
}

void FakeChartPanel::setPenColour(Colour colour) {
    pen = colour;
    log_.add("pen " + hex(colour));
}

void FakeChartPanel::setCursor(PointerShape s) {
    shape = s;
    log_.add(s == PointerShape::hand ? "cursor hand" : "cursor arrow");
}

// ---- main window ----
void FakeMainWindow::load() {
    created = !failLoad;
    visible = false;
    log_.add("main.load");
}

void FakeMainWindow::setVisible(bool v) {
    if (!created) return;
    visible = v;
    log_.add(std::string("main.visible ") + (v ? "1" : "0"));
}

void FakeMainWindow::showInFront() {
    if (!created) return;
    visible = true;
    minimised = false;
    covered = false;
    log_.add("main.front");
}

void FakeMainWindow::setAlwaysOnTop(bool onTop) {
    alwaysOnTop = onTop;
    log_.add(std::string("main.onTop ") + (onTop ? "1" : "0"));
}

void FakeMainWindow::setEscCloses(bool on) {
    escCloses = on;
    log_.add(std::string("main.escCloses ") + (on ? "1" : "0"));
}

void FakeMainWindow::setOuterSize(Size s) {
    outer = s;
    log_.add("main.size " + pair(s.width, s.height));
}

// ---- card window ----
void FakeCardWindow::load() {
    created = true;
    log_.add("card.load");
}

void FakeCardWindow::setPicture(PictureBytes gif) {
    picture = 0;
    for (std::int32_t i = 1; i <= phonemeCount && picture == 0; ++i) {
        const PictureBytes card = phonemeCard(i);
        const bool same = card.natural.data() == gif.natural.data() && card.natural.size() == gif.natural.size() &&
                          card.doubled.data() == gif.doubled.data() && card.doubled.size() == gif.doubled.size();
        if (same) picture = i;
    }
    log_.add("card.picture " + std::to_string(picture));
}

void FakeCardWindow::move(std::int32_t l, std::int32_t t) {
    left = l;
    top = t;
    log_.add("card.move " + pair(l, t));
}

void FakeCardWindow::show() {
    if (created) visible = true;
    log_.add("card.show");
}

void FakeCardWindow::hide() {
    visible = false;
    log_.add("card.hide");
}

void FakeCardWindow::dragWithPointer() {
    log_.add("card.drag");
    if (dropAt) {
        left = dropAt->first;
        top = dropAt->second;
    }
}

// ---- about window ----
void FakeAboutWindow::open(const AboutWindowDesign& d) {
    created = true;
    minimised = false;
    design = &d;
    log_.add("about.open");
}

void FakeAboutWindow::restore() {
    minimised = false;
    log_.add("about.restore");
}

void FakeAboutWindow::activate() { log_.add("about.activate"); }

void FakeAboutWindow::closeLater() {
    created = false;
    log_.add("about.close");
}

void FakeAboutWindow::dragWithPointer() { log_.add("about.drag"); }

// ---- the platform ----
Ports FakePlatform::ports() {
    return Ports{main, panel, card, about, *this, *this, *this, *this, *this, *this, fileStore, *this, *this, *this};
}

void FakePlatform::post(std::function<void()> event) { queue_.push_back(std::move(event)); }

void FakePlatform::postAtPump(int n, std::function<void()> event) {
    scheduled_[pumps + n].push_back(std::move(event));
}

std::optional<std::int32_t> FakePlatform::popUpMenu(const std::vector<MenuEntry>& entries,
                                                    std::int32_t left, std::int32_t top) {
    lastMenu = entries;
    log.add("menu " + pair(left, top));
    return menuChoice ? menuChoice(entries) : std::nullopt;
}

void FakePlatform::chooseMenuCaption(const std::string& caption) {
    menuChoice = [caption](const std::vector<MenuEntry>& entries) -> std::optional<std::int32_t> {
        for (const MenuEntry& e : entries) {
            if (e.caption == caption) return e.id;
        }
        return std::nullopt;
    };
}

void FakePlatform::showMessage(std::string_view text, std::string_view caption) {
    lastMessageText = std::string(text);
    lastMessageCaption = std::string(caption);
    log.add("message " + std::string(caption));
    // The box runs its own loop: queued events are served while it is open.
    processPendingMessages();
}

void FakePlatform::clipStarted(Bytes clip) {
    const std::int32_t i = phonemeOf(clip, phonemeClip);
    log.add(i != 0 ? "play " + std::to_string(i) : std::string("play ?"));
}

void FakePlatform::clipsStopped() { log.add("stop"); }

void FakePlatform::processPendingMessages() {
    ++pumps;
    log.add("pump");
    if (auto it = scheduled_.find(pumps); it != scheduled_.end()) {
        for (auto& event : it->second) queue_.push_back(std::move(event));
        scheduled_.erase(it);
    }
    // A pending quit request is left queued and ends the processing.
    while (!queue_.empty() && !quitPosted) {
        std::function<void()> event = std::move(queue_.front());
        queue_.pop_front();
        event();
    }
}

void FakePlatform::sleepMs(std::int32_t milliseconds) { log.add("sleep " + std::to_string(milliseconds)); }

int FakePlatform::runMessageLoop() {
    log.add("loop");
    while (!quitPosted && (!queue_.empty() || !scheduled_.empty())) {
        processPendingMessages();
    }
    return loopExitCode;
}

void FakePlatform::reportProblem(std::string_view line) {
    problems.emplace_back(line);
    log.add("problem " + std::string(line));
}

void FakePlatform::reportFatalProblem(std::string_view line) {
    fatalProblems.emplace_back(line);
    log.add("fatal " + std::string(line));
}

void FakePlatform::exitProcess(int exitCode) {
    log.add("exit " + std::to_string(exitCode));
    throw ProgramExit{exitCode};
}

std::optional<std::string> FakePlatform::settingsBytes() const {
    const auto it = fileStore.files.find(settingsPath());
    if (it == fileStore.files.end()) return std::nullopt;
    return it->second;
}

Problem FakePlatform::writeStartEntry(const StartEntry& entry) {
    log.add("start.write \"" + entry.executablePath + "\" " + entry.argument);
    if (startEntryProblem) return startEntryProblem;
    startEntry = entry;
    return std::nullopt;
}

Problem FakePlatform::removeStartEntry(const StartEntry& /*entry*/) {
    log.add("start.remove");
    if (startEntryProblem) return startEntryProblem;
    startEntry.reset();
    return std::nullopt;
}

void FakePlatform::showIcon(std::string_view tip) {
    icon = std::string(tip);
    ++iconShows;
    log.add("icon.show " + std::string(tip));
}

void FakePlatform::hideIcon() {
    icon.reset();
    log.add("icon.hide");
}

void FakePlatform::menuMarksChanged() { log.add("icon.menuChanged"); }

bool FakePlatform::becomeFirstCopy() {
    log.add("copies.claim");
    return !anotherCopyRuns;
}

void FakePlatform::askFirstCopyToShow() { log.add("copies.askToShow"); }

void requestMainWindowClose(FakePlatform& fake, Program& program) {
    if (!fake.main.created) return;
    if (!onMainWindowCloseRequested(program)) return;
    // The window and the windows it owns go; the core hears that the main window is going.
    fake.card.created = false;
    fake.card.visible = false;
    fake.about.created = false;
    fake.main.visible = false;
    onMainWindowGoing(program);
    fake.main.created = false;
    fake.calls.push_back("main.destroyed");
    fake.quitPosted = true;
}

}  // namespace fonika::test
