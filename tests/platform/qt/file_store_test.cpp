// The Linux program's file store on real folders: what counts as a regular file, reads that never
// block or run away, and saves that leave the old file whole whatever fails, with the settings
// file's own code on top of it.
#include "platform/qt/file_store.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <unistd.h>

#include "formats/gbk.h"
#include "settings/ini_settings_file.h"

namespace fonika {
namespace {

namespace fs = std::filesystem;

class FileStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/fonika-store-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        dir = name;
    }
    void TearDown() override {
        for (const std::string& p : immutable) setImmutable(p, false);
        fs::permissions(dir, fs::perms::owner_all);
        fs::remove_all(dir);
    }
    std::string path(const std::string& name) const { return dir + "/" + name; }
    static void write(const std::string& p, std::string_view bytes) {
        std::ofstream(p, std::ios::binary) << bytes;
    }
    static std::string read(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    // Root writes any folder; an immutable one (ext4 and the like) it cannot.
    bool setImmutable(const std::string& p, bool on) {
        const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        if (done && on) immutable.push_back(p);
        return done;
    }
    // A folder in which no new file can be made, or false where this machine cannot have one.
    bool lockFolder() {
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
        if (::geteuid() != 0) return true;
        fs::permissions(dir, fs::perms::owner_all);
        return setImmutable(dir, true);
    }

    std::string dir;
    std::vector<std::string> immutable;
    qt::FileStore store;
};

TEST_F(FileStoreTest, WhatAPathNames) {
    write(path("plain"), "x");
    write(path("locked"), "x");
    fs::permissions(path("locked"), fs::perms::owner_read);
    fs::create_symlink(path("plain"), path("link"));
    fs::create_symlink("link", path("link-to-link"));
    fs::create_symlink(path("gone"), path("dangling"));
    fs::create_symlink("/dev/null", path("device"));
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    fs::create_directory(path("folder"));
    struct Case {
        std::string name;
        FileKind kind;
        bool isLink;
        std::string target;
        bool readOnly;
    };
    const std::vector<Case> cases = {
        {"missing", FileKind::missing, false, path("missing"), false},
        {"plain", FileKind::regular, false, path("plain"), false},
        {"locked", FileKind::regular, false, path("locked"), true},
        {"link", FileKind::regular, true, path("plain"), false},
        {"link-to-link", FileKind::regular, true, path("plain"), false},
        {"dangling", FileKind::other, true, path("dangling"), false},
        {"device", FileKind::other, true, path("device"), false},
        {"fifo", FileKind::other, false, path("fifo"), false},
        {"folder", FileKind::other, false, path("folder"), false},
    };
    for (const Case& c : cases) {
        const FileFacts facts = store.inspect(path(c.name));
        EXPECT_EQ(facts.kind, c.kind) << c.name;
        EXPECT_EQ(facts.isLink, c.isLink) << c.name;
        EXPECT_EQ(facts.target, c.target) << c.name;
        EXPECT_EQ(facts.readOnly, c.readOnly) << c.name;
        if (c.kind == FileKind::regular && !c.readOnly) {
            EXPECT_TRUE(facts.writable) << c.name;
        }
    }
}

TEST_F(FileStoreTest, OnlyRegularFilesAreReadAndNeverBeyondTheLimit) {
    write(path("plain"), std::string("a\r\n\0b", 5));
    fs::create_symlink(path("plain"), path("link"));
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);  // opened blocking, this read would never end
    fs::create_symlink("/dev/zero", path("zero"));       // read whole, this one would fill the memory
    fs::create_symlink(path("gone"), path("dangling"));
    fs::create_directory(path("folder"));
    struct Case {
        std::string name;
        std::size_t limit;
        FileStatus status;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"plain", 100, FileStatus::done, std::string("a\r\n\0b", 5)},
        {"plain", 5, FileStatus::done, std::string("a\r\n\0b", 5)},
        {"plain", 4, FileStatus::tooLarge, ""},
        {"link", 100, FileStatus::done, std::string("a\r\n\0b", 5)},
        {"fifo", 100, FileStatus::notRegular, ""},
        {"zero", 100, FileStatus::notRegular, ""},
        {"dangling", 100, FileStatus::notRegular, ""},
        {"folder", 100, FileStatus::notRegular, ""},
        {"missing", 100, FileStatus::missing, ""},
    };
    for (const Case& c : cases) {
        const FileRead got = store.readFile(path(c.name), c.limit);
        EXPECT_EQ(got.status, c.status) << c.name << " limit " << c.limit;
        EXPECT_EQ(got.bytes, c.bytes) << c.name;
    }
}

TEST_F(FileStoreTest, AReplacementLeavesNoTemporaryFileAndKeepsThePermissions) {
    const std::string file = path("Fonika.ini");
    write(file + ".saving", "left by a crash between its link and its rename");
    ASSERT_EQ(store.replaceFile(file, "one").status, FileStatus::done);
    EXPECT_EQ(names(), std::vector<std::string>{"Fonika.ini"});
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_EQ(store.replaceFile(file, std::string("two\0three", 9)).status, FileStatus::done);
    EXPECT_EQ(read(file), std::string("two\0three", 9));
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(names(), std::vector<std::string>{"Fonika.ini"});
}

TEST_F(FileStoreTest, AMissingFolderIsMadeForTheFirstSave) {
    const std::string file = path("config/fonika/Fonika.ini");
    ASSERT_EQ(store.replaceFile(file, "new").status, FileStatus::done);
    EXPECT_EQ(read(file), "new");
    EXPECT_EQ(fs::status(path("config/fonika")).permissions(), fs::perms::owner_all);
    write(path("plain"), "x");
    EXPECT_EQ(store.replaceFile(path("plain/Fonika.ini"), "x").status, FileStatus::failed) << "a file in the way";
}

// Writes past this many bytes fail, as on a disk that fills up in the middle of a save.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

TEST_F(FileStoreTest, AWriteThatFailsPartwayLeavesTheOldFileWhole) {
    const std::string file = path("Fonika.ini");
    const std::string old(9725, 'o');
    write(file, old);
    {
        FileSizeLimit limit(4096);
        const FileWrite replaced = store.replaceFile(file, std::string(10000, 'n'));
        EXPECT_EQ(replaced.status, FileStatus::failed);
        EXPECT_EQ(replaced.reason, "File too large");
        const FileWrite rewritten = store.rewriteFile(file, std::string(10000, 'n'), " ");
        EXPECT_EQ(rewritten.status, FileStatus::failed) << "the room is claimed before a byte is written";
    }
    EXPECT_EQ(read(file), old);
    EXPECT_EQ(names(), std::vector<std::string>{"Fonika.ini"});
}

TEST_F(FileStoreTest, ARewriteInPlaceGrowsOrShrinksTheFileToTheNewBytes) {
    const std::string file = path("Fonika.ini");
    for (const std::string& bytes : {std::string(5000, 'a'), std::string("short"), std::string(70000, 'b')}) {
        write(file, std::string(300, 'o'));
        ASSERT_EQ(store.rewriteFile(file, bytes, std::string_view(" \0", 2)).status, FileStatus::done);
        EXPECT_EQ(read(file), bytes) << "no filler is left once the rewrite is done";
    }
}

// A name of the temporary file that is already taken: a stale file or a link (never followed) is
// cleared and the save goes through; a folder is left alone and named.
TEST_F(FileStoreTest, ATemporaryNameAlreadyTakenIsClearedOrNamedNeverWrittenThrough) {
    const std::string file = path("Fonika.ini");
    const std::string temporary = file + ".saving";
    const std::string other = path("other.ini");
    struct Case {
        const char* name;
        std::function<void()> make;
        bool saved;
    };
    const std::vector<Case> cases = {
        {"a stale file", [&] { write(temporary, "stale"); }, true},
        {"a read-only stale file",
         [&] {
             write(temporary, "stale");
             fs::permissions(temporary, fs::perms::owner_read);
         },
         true},
        {"a link to another file", [&] { fs::create_symlink(other, temporary); }, true},
        {"a link to nothing", [&] { fs::create_symlink(path("nowhere"), temporary); }, true},
        {"a folder", [&] { fs::create_directory(temporary); }, false},
    };
    for (const Case& c : cases) {
        write(file, "old");
        write(other, "another program's file");
        c.make();
        const FileWrite written = store.replaceFile(file, "new");
        EXPECT_EQ(read(other), "another program's file") << c.name << ": nothing written through a link";
        if (c.saved) {
            EXPECT_EQ(written.status, FileStatus::done) << c.name;
            EXPECT_EQ(read(file), "new") << c.name;
            EXPECT_FALSE(fs::is_symlink(file)) << c.name;
            EXPECT_FALSE(fs::exists(fs::symlink_status(temporary))) << c.name;
        } else {
            EXPECT_EQ(written.status, FileStatus::failed) << c.name;
            EXPECT_EQ(written.obstacle, temporary) << c.name;
            EXPECT_EQ(written.reason, "is a folder") << c.name;
            EXPECT_EQ(read(file), "old") << c.name;
            IniSettingsFile settings(store);
            const SettingText texts[] = {{"保持前端", "真"}};
            EXPECT_EQ(settings.writeTexts(file, "菜单配置", texts),
                      temporary + ", where the save makes its new file before it replaces " + file +
                          ", is a folder; nothing on disk was changed")
                << c.name;
            fs::remove(temporary);
        }
    }
}

TEST_F(FileStoreTest, AFolderThatTakesNoFileSaysSoAndTheSettingsAreRewrittenInPlace) {
    const std::string file = path("Fonika.ini");
    write(file, *utf8ToGbk("; 我的\r\n[菜单配置]\r\n保持前端=假\r\n"));
    if (!lockFolder()) GTEST_SKIP() << "no folder can be locked against root here";
    EXPECT_EQ(store.replaceFile(file, "x").status, FileStatus::noTemporary);
    IniSettingsFile settings(store);
    const SettingText texts[] = {{"保持前端", "真"}, {"Esc键退出", "假"}};
    EXPECT_EQ(settings.writeTexts(file, "菜单配置", texts), Problem());
    EXPECT_EQ(read(file), *utf8ToGbk("; 我的\r\n[菜单配置]\r\n保持前端=真\r\nEsc键退出=假\r\n"));
}

TEST_F(FileStoreTest, TheSettingsFileRoundTripsThroughPathsThatAreNoUtf8) {
    const std::string folder = path("\xff\xfe 音标");
    fs::create_directory(folder);
    const std::string file = folder + "/Fonika.ini";
    IniSettingsFile settings(store);
    const SettingText texts[] = {{"保持前端", "假"}, {"Esc键退出", "真"}};
    EXPECT_EQ(settings.writeTexts(file, "菜单配置", texts), Problem());
    EXPECT_EQ(read(file), *utf8ToGbk("[菜单配置]\r\n保持前端=假\r\nEsc键退出=真\r\n"));
    const SettingText defaults[] = {{"Esc键退出", "假"}, {"保持前端", "真"}, {"点击时发音", "默认"}};
    EXPECT_EQ(settings.readTexts(file, "菜单配置", defaults), (std::vector<std::string>{"真", "假", "默认"}));
    EXPECT_EQ(settings.readTexts(file + ".none", "菜单配置", defaults),
              (std::vector<std::string>{"假", "真", "默认"}));
}

TEST_F(FileStoreTest, ALinkIsSavedThroughAndAFifoOrDeviceIsLeftAlone) {
    const std::string real = path("real.ini");
    write(real, *utf8ToGbk("[菜单配置]\r\n保持前端=假\r\n"));
    fs::create_symlink(real, path("Fonika.ini"));
    ASSERT_EQ(::mkfifo(path("fifo.ini").c_str(), 0600), 0);
    fs::create_symlink("/dev/null", path("null.ini"));
    IniSettingsFile settings(store);
    const SettingText texts[] = {{"保持前端", "真"}};
    EXPECT_EQ(settings.writeTexts(path("Fonika.ini"), "菜单配置", texts), Problem());
    EXPECT_TRUE(fs::is_symlink(path("Fonika.ini")));
    EXPECT_EQ(read(real), *utf8ToGbk("[菜单配置]\r\n保持前端=真\r\n"));
    for (const char* name : {"fifo.ini", "null.ini"}) {
        EXPECT_TRUE(settings.writeTexts(path(name), "菜单配置", texts)) << name;
        const SettingText defaults[] = {{"保持前端", "默认"}};
        EXPECT_EQ(settings.readTexts(path(name), "菜单配置", defaults), std::vector<std::string>{"默认"}) << name;
    }
    EXPECT_TRUE(fs::is_fifo(path("fifo.ini")));
    EXPECT_TRUE(fs::is_symlink(path("null.ini")));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

}  // namespace
}  // namespace fonika
