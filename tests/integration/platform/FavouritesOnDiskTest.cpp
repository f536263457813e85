/*
 * Saves favourite bets through one QtLocalStorage, destroys it, and checks that a second one
 * opened on the same temporary directory lists the same names and stakes in the order they were
 * saved.
 */
#include "app/FreshProcess.h"
#include "games/FavouriteBets.h"
#include "platform/qt/QtLocalStorage.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace roulette {
namespace {

// The favourites in the storage file the client keeps under --storage, read by a new run.
class FavouritesOnDiskTest : public ::testing::Test {
protected:
    std::unique_ptr<QtLocalStorage> open() { return std::make_unique<QtLocalStorage>(temp.path().toStdString()); }

    FreshProcess fresh;
    QTemporaryDir temp;
};

TEST_F(FavouritesOnDiskTest, ANewRunReadsTheFavouritesBackWhateverTheirNamesHold) {
    // Quotes, backslash, semicolon, equals and percent signs have a meaning in many text formats,
    // so a name stored without escaping could come back cut or changed.
    const std::vector<std::string> names = {"<a & \"b\">", "back\\slash; #x", "50% = [red]", "\xC3\xA9\xE6\xBC\xA2"};
    {
        // The block destroys the first store and storage before the second open.
        auto storage = open();
        FavouriteBets store(*storage);
        for (const std::string& name : names)
            ASSERT_EQ(store.save(name, {{48, 0.5}, {20, 25}}), FavouriteBets::Result::Saved) << name;
    }
    auto storage = open();
    const FavouriteBets again(*storage);
    ASSERT_EQ(again.list().size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(again.list()[i].name, names[i]);
        EXPECT_EQ(again.list()[i].stakes, (std::vector<FavouriteStake>{{48, 0.5}, {20, 25}}));
    }
}

}  // namespace
}  // namespace roulette
