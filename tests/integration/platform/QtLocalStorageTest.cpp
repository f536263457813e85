/*
 * Checks that string values written under an area and a key come back exactly, also through a
 * second storage object on the same directory. Tests call open() again whenever they need to see
 * what was really stored and not what one object remembers. Each test has its own temporary
 * directory, so nothing carries over between them.
 */
#include "platform/qt/QtLocalStorage.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace roulette {
namespace {

class QtLocalStorageTest : public ::testing::Test {
protected:
    std::unique_ptr<QtLocalStorage> open() { return std::make_unique<QtLocalStorage>(directory()); }
    // QTemporaryDir creates only the top directory. The two levels below it do not exist at first,
    // so the storage has to cope with a missing path.
    std::string directory() const { return temp.path().toStdString() + "/nested/storage"; }

    QTemporaryDir temp;
};

class QtLocalStorageValueTest : public QtLocalStorageTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(QtLocalStorageValueTest, ValueSurvivesReCreationExactlyAsWritten) {
    // The temporary storage is destroyed at the end of this statement, without a flush(), so the
    // value must be on disk by then for the next instance to read it.
    open()->write("mobile", "email", GetParam());
    EXPECT_EQ(open()->read("mobile", "email"), GetParam());
}

// Texts that an INI file or QSettings could read back as something else.
INSTANTIATE_TEST_SUITE_P(Values, QtLocalStorageValueTest,
                         ::testing::Values("player@example.com", "", "a,b,c", "@Variant(x)", "@@", "key=value",
                                           "; not a comment", "#hash", "  padded  ", "line\nbreak", "quote\"d",
                                           "back\\slash", "true", "42", "é漢字", "[group]"));

TEST_F(QtLocalStorageTest, AreasAreIndependent) {
    auto storage = open();
    storage->write("mobile", "userID", "1001");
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
        // Flushing first means that remove() has to take back a value already stored, not just
        // drop a pending write.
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
    writer->flush();
    // The writer is still alive, so its destructor cannot be what made the value visible.
    EXPECT_EQ(open()->read("login", "username"), "anna");
}

TEST_F(QtLocalStorageTest, NamesWithSeparatorsNeverReachOtherAreasOrKeys) {
    auto storage = open();
    // Joined with a plain slash, area "login" with key "a/b" and area "login/a" with key "b" would
    // both become "login/a/b", and the second write would replace the first.
    storage->write("login", "a/b", "slash");
    storage->write("login/a", "b", "nested");
    storage->write("login", "", "empty key");
    storage->write("", "username", "empty area");
    // An empty area name is an area like the others: clearing it must not clear the whole storage.
    storage->clearArea("");

    EXPECT_EQ(storage->read("login", "a/b"), "slash");
    EXPECT_EQ(storage->read("login/a", "b"), "nested");
    EXPECT_EQ(storage->read("login", ""), "empty key");
    EXPECT_EQ(storage->read("", "username"), std::nullopt);
    // The percent-encoded spelling is a different key and must not lead to the value of "a/b".
    EXPECT_EQ(storage->read("login", "a%2Fb"), std::nullopt);
}

}  // namespace
}  // namespace roulette
