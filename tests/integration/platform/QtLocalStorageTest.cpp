/*
 * Checks the file-backed local storage by writing through one instance and reading through
 * another, with QSettings or plain file calls acting on the same file in between. An instance made
 * by open() as a temporary is destroyed at the end of its statement, so what it wrote must be on
 * disk by then. Where an instance has a name, a block or a flush marks the point at which the file
 * has to be complete. The cases cover odd values and names, permissions, links, oversized files
 * and the separation of areas.
 */
#include "platform/qt/QtLocalStorage.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace roulette {
namespace {

class QtLocalStorageTest : public ::testing::Test {
protected:
    // Gives a new instance on the same folder with each call, which stands for a restart of the
    // client.
    std::unique_ptr<QtLocalStorage> open() { return std::make_unique<QtLocalStorage>(directory()); }
    // Neither nested folder exists at first, so the first write has to create them. Tests that put
    // their own file there therefore write something through the storage beforehand.
    std::string directory() const { return temp.path().toStdString() + "/nested/storage"; }
    std::filesystem::path file() const { return std::filesystem::path(directory()) / QtLocalStorage::kFileName; }
    QString qtFile() const { return QString::fromStdString(file().string()); }

    QTemporaryDir temp;
};

class QtLocalStorageValueTest : public QtLocalStorageTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(QtLocalStorageValueTest, ValueSurvivesReCreationExactlyAsWritten) {
    // The instance is gone before the next line opens another, so the value can only come back
    // through the file.
    open()->write("mobile", "email", GetParam());
    EXPECT_EQ(open()->read("mobile", "email"), GetParam());
}

// Stores written by QSettings, as every earlier store was, read the same, and a store written
// now reads the same in QSettings.
TEST_P(QtLocalStorageValueTest, StoreKeepsTheFormatOfEarlierStores) {
    open()->write("login", "username", "");  // makes the folder
    {
        // QSettings writes its changes out when it is destroyed, so the block has to close before
        // the storage opens the file.
        QSettings earlier(qtFile(), QSettings::IniFormat);
        earlier.setValue(QStringLiteral("mobile/email"), QString::fromStdString(GetParam()));
    }
    auto storage = open();
    EXPECT_EQ(storage->read("mobile", "email"), GetParam());

    // A different value goes in first, so the write after it is a real change and the text on disk
    // is the storage's own, not the one QSettings left.
    storage->write("mobile", "email", "changed");
    storage->write("mobile", "email", GetParam());
    storage->write("mobile", "userID", "7");
    // The storage is still alive here, so without the flush QSettings might read the file before
    // the writes reach it.
    storage->flush();
    const QSettings later(qtFile(), QSettings::IniFormat);
    EXPECT_EQ(later.value(QStringLiteral("mobile/email")).toString().toStdString(), GetParam());
    EXPECT_EQ(later.value(QStringLiteral("mobile/userID")).toString().toStdString(), "7");
}

// Texts that an INI file or QSettings could read back as something else.
INSTANTIATE_TEST_SUITE_P(Values, QtLocalStorageValueTest,
                         ::testing::Values("player@example.com", "", "a,b,c", "@Variant(x)", "@@", "key=value",
                                           "; not a comment", "#hash", "  padded  ", "line\nbreak", "quote\"d",
                                           "back\\slash", "true", "42", "é漢字", "[group]",
                                           "tab\tand \x01"
                                           "a",
                                           std::string("zero\0"
                                                       "byte",
                                                       9),
                                           "@String(x)", " ", "\"quoted\""));

TEST_F(QtLocalStorageTest, NamesOfEarlierStoresReadTheSame) {
    open()->write("login", "username", "");
    {
        QSettings earlier(qtFile(), QSettings::IniFormat);
        // A slash separates groups in QSettings, so one inside a name is kept as %2F: area "login"
        // with key "a/b" becomes login/a%2Fb. A percent sign becomes %25, and a lone % stands for
        // the empty key.
        earlier.setValue(QStringLiteral("login/a%2Fb"), QStringLiteral("slash"));
        earlier.setValue(QStringLiteral("login%2Fa/b"), QStringLiteral("nested"));
        earlier.setValue(QStringLiteral("login/%"), QStringLiteral("empty key"));
        // QSettings treats the name General specially in INI files, since it also uses that
        // section for keys without a group, so an area of that name needs its own check.
        earlier.setValue(QStringLiteral("General/pct%25"), QStringLiteral("general"));
        earlier.setValue(QStringLiteral("été/漢字"), QStringLiteral("escaped by QSettings alone"));
    }
    const auto storage = open();
    EXPECT_EQ(storage->read("login", "a/b"), "slash");
    EXPECT_EQ(storage->read("login/a", "b"), "nested");
    EXPECT_EQ(storage->read("login", ""), "empty key");
    EXPECT_EQ(storage->read("General", "pct%"), "general");
    EXPECT_EQ(storage->read("été", "漢字"), "escaped by QSettings alone");
}

// The store holds the player's public id and user name: with the usual umask it is still
// readable by its owner alone, and one left wider by an older run is narrowed at the next write.
TEST_F(QtLocalStorageTest, FileIsReadableByItsOwnerAlone) {
    // With this mask a file created with the common mode 0666 would end up as 0644, so 0600 can
    // only come from the storage. The mask belongs to the whole process and is put back at the
    // end.
    const mode_t oldMask = ::umask(022);
    open()->write("mobile", "userID", "1001");
    const auto mode = [this] { return static_cast<unsigned>(std::filesystem::status(file()).permissions()); };
    EXPECT_EQ(mode(), 0600u);

    // Widens the file from 0600 to 0644, as an older run might have left it.
    std::filesystem::permissions(file(), std::filesystem::perms::group_read | std::filesystem::perms::others_read,
                                 std::filesystem::perm_options::add);
    open()->write("mobile", "userID", "1002");
    EXPECT_EQ(mode(), 0600u);
    ::umask(oldMask);
}

// A link at the store's name is never followed: what it points at is neither read nor
// written, and the link is replaced by a store of its own.
TEST_F(QtLocalStorageTest, LinkAtTheStoreIsReplacedNeverFollowed) {
    open()->write("login", "username", "");
    const std::filesystem::path target = std::filesystem::path(temp.path().toStdString()) / "elsewhere.ini";
    // Uses the same area and key as the read below, so following the link would give "planted"
    // instead of nothing.
    const std::string targetText = "[mobile]\nuserID=planted\n";
    std::ofstream(target) << targetText;
    std::filesystem::remove(file());
    std::filesystem::create_symlink(target, file());

    {
        // The block ends the instance, so its write has reached the disk before the target and the
        // link are examined.
        auto storage = open();
        EXPECT_EQ(storage->read("mobile", "userID"), std::nullopt);
        storage->write("mobile", "userID", "1001");
    }

    std::ifstream kept(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), targetText);
    // is_symlink looks at the name itself and does not follow it, so this shows that a regular
    // store has taken the link's place.
    EXPECT_FALSE(std::filesystem::is_symlink(file()));
    EXPECT_EQ(open()->read("mobile", "userID"), "1001");
}

// Contents past the size no store of the client reaches: junk, and a flood of keys.
class QtLocalStorageOversizedTest : public QtLocalStorageTest, public ::testing::WithParamInterface<std::string> {};

// An oversized store must be moved aside whole, with its size unchanged and owner-only
// permissions, while a small new store takes its name. A later opening must leave the file set
// aside alone.
TEST_P(QtLocalStorageOversizedTest, IsKeptAsideOnceAndTheStorageStartsEmpty) {
    open()->write("login", "username", "");
    const std::size_t bytes = 2 * 1024 * 1024;
    {
        std::ofstream out(file(), std::ios::binary);
        // A valid entry stands at the very start, so reading nothing below shows that the whole
        // file was refused, not just its tail.
        out << "[mobile]\nuserID=1001\n";
        // Stops at the first line that reaches the size. For "junk", 21 bytes of heading and 2096
        // lines of 1001 bytes make 2098117, just over the 2097152 asked for.
        for (std::size_t i = 0; out.tellp() < static_cast<std::streamoff>(bytes); ++i)
            out << (GetParam() == "keys" ? "key" + std::to_string(i) + "=value\n" : std::string(1000, 'x') + "\n");
    }
    const auto oversize = std::filesystem::file_size(file());
    const std::filesystem::path aside = file().string() + ".too-large";

    {
        auto storage = open();
        EXPECT_EQ(storage->read("mobile", "userID"), std::nullopt);
        storage->write("mobile", "userID", "1002");
    }
    ASSERT_TRUE(std::filesystem::exists(aside));
    EXPECT_EQ(std::filesystem::file_size(aside), oversize);
    EXPECT_EQ(static_cast<unsigned>(std::filesystem::status(aside).permissions()), 0600u);
    EXPECT_LT(std::filesystem::file_size(file()), 1024u);

    // Moved an hour back so that a second setting aside would show as a newer time, even where
    // file times are coarse.
    std::filesystem::last_write_time(aside, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    // Read back rather than computed, because the file system may round the time it stores.
    const auto asideTime = std::filesystem::last_write_time(aside);
    EXPECT_EQ(open()->read("mobile", "userID"), "1002");
    EXPECT_EQ(std::filesystem::last_write_time(aside), asideTime);
    EXPECT_EQ(std::filesystem::file_size(aside), oversize);
}

INSTANTIATE_TEST_SUITE_P(Contents, QtLocalStorageOversizedTest, ::testing::Values("junk", "keys"));

// The storage never writes a store it would refuse to read: the store on disk stays as it was.
TEST_F(QtLocalStorageTest, StoreThatWouldGrowPastTheLimitIsNotWritten) {
    open()->write("mobile", "userID", "1001");
    {
        auto storage = open();
        // The value alone is 2 MiB, so the store cannot fit whatever else it holds. The instance
        // ends with the block, and the file must still be the small one with the earlier entry.
        storage->write("favourites", "bets.unreadable", std::string(2 * 1024 * 1024, 'x'));
    }
    EXPECT_LT(std::filesystem::file_size(file()), 1024u);
    EXPECT_EQ(open()->read("mobile", "userID"), "1001");
}

TEST_F(QtLocalStorageTest, AreasAreIndependent) {
    auto storage = open();
    storage->write("mobile", "userID", "1001");
    // The same key as in the other area, so clearing by key name alone would be noticed.
    storage->write("login", "userID", "other");
    storage->write("login", "username", "anna");
    storage->clearArea("login");

    EXPECT_EQ(storage->read("mobile", "userID"), "1001");
    EXPECT_EQ(storage->read("login", "userID"), std::nullopt);
    EXPECT_EQ(storage->read("login", "username"), std::nullopt);
}

TEST_F(QtLocalStorageTest, RemovedKeyIsGoneAfterReCreation) {
    {
        auto storage = open();
        storage->write("mobile", "email", "a@b.c");
        storage->write("mobile", "userID", "7");
        // Puts both keys on disk first, so the removal has to change a file that already holds the
        // key and not just drop a write still waiting.
        storage->flush();
        storage->remove("mobile", "email");
    }
    auto reopened = open();
    EXPECT_EQ(reopened->read("mobile", "email"), std::nullopt);
    EXPECT_EQ(reopened->read("mobile", "userID"), "7");
}

TEST_F(QtLocalStorageTest, FlushMakesWritesVisibleToAnotherInstanceAtOnce) {
    auto writer = open();
    writer->write("login", "username", "anna");
    // The writer stays alive through the next line, so the value must be on disk through flush and
    // not through its destruction.
    writer->flush();
    EXPECT_EQ(open()->read("login", "username"), "anna");
}

TEST_F(QtLocalStorageTest, NamesWithSeparatorsNeverReachOtherAreasOrKeys) {
    auto storage = open();
    // Joined without escaping, this name and the next would both be login/a/b, and one value would
    // overwrite the other.
    storage->write("login", "a/b", "slash");
    storage->write("login/a", "b", "nested");
    storage->write("login", "", "empty key");
    storage->write("", "username", "empty area");
    // The empty area is an area like the others: clearing it removes its own key and must not be
    // taken as clearing the whole store.
    storage->clearArea("");

    EXPECT_EQ(storage->read("login", "a/b"), "slash");
    EXPECT_EQ(storage->read("login/a", "b"), "nested");
    EXPECT_EQ(storage->read("login", ""), "empty key");
    EXPECT_EQ(storage->read("", "username"), std::nullopt);
    // The escaped form is not a second name for the same entry, since a literal percent sign is
    // escaped as well.
    EXPECT_EQ(storage->read("login", "a%2Fb"), std::nullopt);
}

}  // namespace
}  // namespace roulette
