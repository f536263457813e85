/*
 * Checks the store of named favourite bets and the splitting of a stake into chips. The store
 * works on an in-memory storage; a second store on the same storage plays the part of a restarted
 * program and sees only what was written. Names are checked before save or rename acts on them,
 * and the result code tells which rule refused a call. ChipFill is tested apart, with a loop that
 * stands for the table and answers each proposed chip as taken or refused.
 */
#include "app/FreshProcess.h"
#include "games/ChipFill.h"
#include "games/FavouriteBets.h"
#include "platform/testing/MemoryStorage.h"

#include "../data/TraceCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace roulette {
namespace {

using Replace = FavouriteBets::Replace;
using Result = FavouriteBets::Result;

const std::vector<FavouriteStake> kRedAndSeventeen = {{48, 5}, {20, 2.5}};
const std::vector<FavouriteStake> kBlack = {{49, 10}};

class FavouriteBetsTest : public testing::Test {
protected:
    FreshProcess fresh;
    TraceCapture trace;
    MemoryStorage storage;

    [[nodiscard]] std::vector<std::string> names(const FavouriteBets& store) const {
        std::vector<std::string> out;
        for (const Favourite& entry : store.list())
            out.push_back(entry.name);
        return out;
    }
    // Ten favourites "f1" to "f10".
    void fill(FavouriteBets& store) const {
        // ASSERT needs a void function and leaves only fill when it fails, not the test that
        // called it.
        for (int n = 1; n <= 10; ++n)
            ASSERT_EQ(store.save(std::string("f").append(std::to_string(n)), kBlack), Result::Saved);
    }
    [[nodiscard]] int tracedFavouriteLines() const {
        int n = 0;
        for (const std::string& line : trace.lines)
            n += line.starts_with("[FAVOURITES] ");
        return n;
    }
};

struct NameCase {
    const char* label;
    std::string typed;
    std::optional<std::string> kept;
};

class FavouriteNameTest : public FavouriteBetsTest, public testing::WithParamInterface<NameCase> {};

TEST_P(FavouriteNameTest, NamesAreTrimmedAndHoldOneToTwentyPrintableCharacters) {
    EXPECT_EQ(FavouriteBets::validName(GetParam().typed), GetParam().kept);
    FavouriteBets store(storage);
    EXPECT_EQ(store.save(GetParam().typed, kBlack), GetParam().kept ? Result::Saved : Result::InvalidName);
}

// Length is counted after trimming, so 24 typed characters with 20 left are accepted. The
// direction override is U+202E, an invisible character that can reorder shown text; its literal is
// split because the b would otherwise be read as part of the hex escape. Markup characters are
// allowed, so storing them as XML needs escaping.
INSTANTIATE_TEST_SUITE_P(
    Names, FavouriteNameTest,
    testing::Values(NameCase{"Plain", "Reds", "Reds"}, NameCase{"SpacesAtBothEndsGo", "  my bet ", "my bet"},
                    NameCase{"Empty", "", std::nullopt}, NameCase{"OnlySpaces", "    ", std::nullopt},
                    NameCase{"Twenty", std::string(20, 'x'), std::string(20, 'x')},
                    NameCase{"TwentyOne", std::string(21, 'x'), std::nullopt},
                    NameCase{"TwentyAfterTrimming", std::string("  ").append(20, 'y').append("  "),
                             std::string(20, 'y')},
                    NameCase{"Tab", "a\tb", std::nullopt}, NameCase{"Newline", "a\nb", std::nullopt},
                    NameCase{"BrokenUtf8", "caf\xC3", std::nullopt}, NameCase{"Overlong", "\xC0\xAF", std::nullopt},
                    NameCase{"DirectionOverride",
                             "a\xE2\x80\xAE"
                             "b",
                             std::nullopt},
                    NameCase{"MarkupCharacters", "<a & \"b\">", "<a & \"b\">"}),
    [](const auto& item) { return std::string(item.param.label); });

// The letter takes two bytes in UTF-8, so the accepted name is 40 bytes long: the limit counts
// characters, not bytes.
TEST_F(FavouriteBetsTest, TwentyTwoByteLettersAreTwentyCharacters) {
    std::string twenty;
    for (int i = 0; i < 20; ++i)
        twenty += "\xC3\xA4";
    EXPECT_EQ(FavouriteBets::validName(twenty), twenty);
    EXPECT_EQ(FavouriteBets::validName(twenty + "\xC3\xA4"), std::nullopt);
}

TEST_F(FavouriteBetsTest, TheEleventhFavouriteIsRefusedButOneOfTheTenMayBeReplaced) {
    FavouriteBets store(storage);
    fill(store);
    // The store is full at ten and a refused save changes nothing. Replacing f4 passes because the
    // count stays at ten, and after f1 is deleted the new favourite goes to the end of the list.
    EXPECT_EQ(store.save("f11", kRedAndSeventeen), Result::Full);
    EXPECT_EQ(store.list().size(), 10u);
    EXPECT_EQ(store.find("f11"), nullptr);
    EXPECT_EQ(store.save("f4", kRedAndSeventeen, Replace::Yes), Result::Replaced);
    EXPECT_EQ(store.find("f4")->stakes, kRedAndSeventeen);
    ASSERT_EQ(store.remove("f1"), Result::Deleted);
    EXPECT_EQ(store.save("f11", kRedAndSeventeen), Result::Saved);
    EXPECT_EQ(names(store).back(), "f11");
}

TEST_F(FavouriteBetsTest, ANameInUseIsReplacedOnlyWhenThePlayerSaidSo) {
    FavouriteBets store(storage);
    ASSERT_EQ(store.save("Reds", kRedAndSeventeen), Result::Saved);
    ASSERT_EQ(store.save("Other", kBlack), Result::Saved);
    // Names are compared without regard to case, so REDS is the same favourite as Reds. Without
    // Replace::Yes the save is refused and the old stakes stay.
    EXPECT_EQ(store.save("REDS", kBlack), Result::NameInUse);
    EXPECT_EQ(store.find("reds")->stakes, kRedAndSeventeen);
    // The replaced favourite keeps its place and takes the new spelling.
    EXPECT_EQ(store.save(" REDS ", kBlack, Replace::Yes), Result::Replaced);
    EXPECT_EQ(names(store), (std::vector<std::string>{"REDS", "Other"}));
    EXPECT_EQ(store.find("Reds")->stakes, kBlack);
}

TEST_F(FavouriteBetsTest, RenameRefusesAnotherFavouritesNameAndKeepsTheStakes) {
    FavouriteBets store(storage);
    ASSERT_EQ(store.save("Reds", kRedAndSeventeen), Result::Saved);
    ASSERT_EQ(store.save("Blacks", kBlack), Result::Saved);
    EXPECT_EQ(store.rename("Reds", "blacks"), Result::NameInUse);
    EXPECT_EQ(store.rename("Reds", ""), Result::InvalidName);
    EXPECT_EQ(store.rename("Greens", "Any"), Result::NotFound);
    EXPECT_EQ(names(store), (std::vector<std::string>{"Reds", "Blacks"}));
    // A favourite may take its own name in another spelling; only a match with a different
    // favourite counts as in use.
    EXPECT_EQ(store.rename("Reds", "REDS"), Result::Renamed);
    EXPECT_EQ(store.rename("reds", "Lucky 17"), Result::Renamed);
    EXPECT_EQ(names(store), (std::vector<std::string>{"Lucky 17", "Blacks"}));
    EXPECT_EQ(store.find("Lucky 17")->stakes, kRedAndSeventeen);
}

TEST_F(FavouriteBetsTest, DeleteRemovesOnlyTheNamedFavourite) {
    FavouriteBets store(storage);
    ASSERT_EQ(store.save("Reds", kRedAndSeventeen), Result::Saved);
    ASSERT_EQ(store.save("Blacks", kBlack), Result::Saved);
    EXPECT_EQ(store.remove("REDS"), Result::Deleted);
    EXPECT_EQ(store.remove("Reds"), Result::NotFound);
    EXPECT_EQ(names(store), (std::vector<std::string>{"Blacks"}));
    EXPECT_EQ(names(FavouriteBets(storage)), (std::vector<std::string>{"Blacks"}));
}

TEST_F(FavouriteBetsTest, StakesThatCannotBePlacedAreNotSaved) {
    FavouriteBets store(storage);
    // In order: no stakes, an index without a spot, one past the last spot, zero, a negative
    // amount, too small an amount, and the same spot twice. The flush count of 0 shows that
    // nothing was flushed for them.
    const std::vector<std::vector<FavouriteStake>> refused = {
        {}, {{3, 5}}, {{166, 5}}, {{48, 0}}, {{48, -1}}, {{48, 0.000001}}, {{48, 5}, {48, 1}}};
    for (const auto& stakes : refused)
        EXPECT_EQ(store.save("x", stakes), Result::NoStakes);
    EXPECT_TRUE(store.list().empty());
    EXPECT_EQ(storage.flushCount(), 0);
}

TEST_F(FavouriteBetsTest, ARestartKeepsNamesStakesAndTheirOrder) {
    {
        FavouriteBets store(storage);
        ASSERT_EQ(store.save("<a & \"b\">", kRedAndSeventeen), Result::Saved);
        ASSERT_EQ(store.save("0.1 + 0.2", {{165, 0.1 + 0.2}, {2, 1000}, {100, 0.5}}), Result::Saved);
        // Checked while the store still exists: the saves themselves flush, not its destructor.
        EXPECT_GE(storage.flushCount(), 2);
    }
    const FavouriteBets again(storage);
    ASSERT_EQ(names(again), (std::vector<std::string>{"<a & \"b\">", "0.1 + 0.2"}));
    EXPECT_EQ(again.list()[0].stakes, kRedAndSeventeen);
    // 0.1 + 0.2 is slightly above 0.3 in binary, yet the stake comes back as 0.3. The spots keep
    // the order in which they were saved, not a sorted one.
    EXPECT_EQ(again.list()[1].stakes, (std::vector<FavouriteStake>{{165, 0.3}, {2, 1000}, {100, 0.5}}));
    EXPECT_EQ(tracedFavouriteLines(), 0);
}

struct UnreadableCase {
    const char* label;
    const char* text;
};

class UnreadableStorageTest : public FavouriteBetsTest, public testing::WithParamInterface<UnreadableCase> {};

// A text that cannot be read is copied to a second key, so it survives when the next save writes
// over the first. The copy is checked again after that save, and an unrelated key in the same area
// must stay as it was.
TEST_P(UnreadableStorageTest, IsIgnoredWithATraceLineAndKeptAside) {
    storage.write(FavouriteBets::kStorageArea, FavouriteBets::kStorageKey, GetParam().text);
    storage.write(FavouriteBets::kStorageArea, "other", "untouched");
    FavouriteBets store(storage);
    EXPECT_TRUE(store.list().empty());
    EXPECT_EQ(tracedFavouriteLines(), 1);
    EXPECT_EQ(storage.read(FavouriteBets::kStorageArea, FavouriteBets::kUnreadableKey), GetParam().text);
    ASSERT_EQ(store.save("New", kBlack), Result::Saved);
    EXPECT_EQ(names(FavouriteBets(storage)), (std::vector<std::string>{"New"}));
    EXPECT_EQ(storage.read(FavouriteBets::kStorageArea, FavouriteBets::kUnreadableKey), GetParam().text);
    EXPECT_EQ(storage.read(FavouriteBets::kStorageArea, "other"), "untouched");
}

// LaterVersion holds a favourite that would be valid in version 1, yet the whole text is refused
// for its version. A root without a version is refused too.
INSTANTIATE_TEST_SUITE_P(Texts, UnreadableStorageTest,
                         testing::Values(UnreadableCase{"NotXml", "<favourites version=\"1\"><favourite name=\"a\">"},
                                         UnreadableCase{"Garbage", "\x01\x02 not a document"},
                                         UnreadableCase{"OtherRoot", "<bets version=\"1\"/>"},
                                         UnreadableCase{"LaterVersion",
                                                        "<favourites version=\"2\"><favourite name=\"a\"><stake "
                                                        "spot=\"48\" amount=\"5\"/></favourite></favourites>"},
                                         UnreadableCase{"NoVersion", "<favourites/>"}),
                         [](const auto& item) { return std::string(item.param.label); });

// Six entries are skipped, and six lines traced: no such spot, an amount that is no number, good
// as a repeat of Good, a name with a space in front, no stakes, and n10. Good and n1 to n9 already
// make ten, the most a store holds. Since the text as a whole was readable, no copy is put aside.
TEST_F(FavouriteBetsTest, AStoredFavouriteThatBreaksARuleIsSkippedAndTheOthersKept) {
    std::string text =
        "<favourites version=\"1\">"
        "<favourite name=\"Good\"><stake spot=\"48\" amount=\"5\"/></favourite>"
        "<favourite name=\"NoSpot\"><stake spot=\"3\" amount=\"5\"/></favourite>"
        "<favourite name=\"Word\"><stake spot=\"48\" amount=\"five\"/></favourite>"
        "<favourite name=\"good\"><stake spot=\"49\" amount=\"5\"/></favourite>"
        "<favourite name=\" Spaced\"><stake spot=\"49\" amount=\"5\"/></favourite>"
        "<favourite name=\"Empty\"/>";
    for (int n = 1; n <= 10; ++n)
        text.append("<favourite name=\"n")
            .append(std::to_string(n))
            .append("\"><stake spot=\"20\" amount=\"1\"/></favourite>");
    text += "</favourites>";
    storage.write(FavouriteBets::kStorageArea, FavouriteBets::kStorageKey, text);
    const FavouriteBets store(storage);
    const std::vector<std::string> expected = {"Good", "n1", "n2", "n3", "n4", "n5", "n6", "n7", "n8", "n9"};
    EXPECT_EQ(names(store), expected);
    EXPECT_EQ(tracedFavouriteLines(), 6);
    EXPECT_FALSE(storage.read(FavouriteBets::kStorageArea, FavouriteBets::kUnreadableKey).has_value());
}

struct FillCase {
    const char* label;
    double amount;
    std::vector<double> values;
    double room;  // the table takes a chip while the chips taken and it stay within this
    std::vector<double> taken;
    int refusals;
    double remainder;
};

class ChipFillTest : public testing::TestWithParam<FillCase> {};

TEST_P(ChipFillTest, TakesTheLargestChipThatFitsAndAfterARefusalTheSmallerOnes) {
    ChipFill fill(GetParam().amount, GetParam().values);
    std::vector<double> taken;
    double sum = 0;
    int refusals = 0;
    // next proposes a chip until no usable one is left, and the loop answers each proposal with
    // taken or refused before it asks again.
    while (const auto chip = fill.next()) {
        if (sum + *chip <= GetParam().room) {
            sum += *chip;
            taken.push_back(*chip);
            fill.taken();
        } else {
            ++refusals;
            // Leaves the amount as it is but rules out this chip from then on: with 75 to fill and
            // room for 20, the 25 is refused once, four fives are taken, and 55 remains.
            fill.refused();
        }
    }
    EXPECT_EQ(taken, GetParam().taken);
    EXPECT_EQ(refusals, GetParam().refusals);
    EXPECT_DOUBLE_EQ(fill.remainder(), GetParam().remainder);
}

constexpr double kAnyRoom = 1e9;

// In Decimals plain subtraction would leave 0.09999999999999998 after two chips, too little for a
// third 0.1, so the fill has to allow for such rounding errors. A chip of value 0 is passed over,
// as taking it would never bring the amount down.
INSTANTIATE_TEST_SUITE_P(
    Stakes, ChipFillTest,
    testing::Values(FillCase{"Mixed", 131, {1, 5, 25, 100, 500}, kAnyRoom, {100, 25, 5, 1}, 0, 0},
                    FillCase{"Repeated", 15, {1, 5, 25}, kAnyRoom, {5, 5, 5}, 0, 0},
                    FillCase{"UnsortedValues", 30, {25, 1, 5}, kAnyRoom, {25, 5}, 0, 0},
                    FillCase{"Decimals", 0.3, {0.1, 1}, kAnyRoom, {0.1, 0.1, 0.1}, 0, 0},
                    FillCase{"NoSmallEnoughChip", 7, {5, 25}, kAnyRoom, {5}, 0, 2},
                    FillCase{"ZeroValueIgnored", 2, {0, 1}, kAnyRoom, {1, 1}, 0, 0},
                    // 20 left: the 25 is refused, fives fill the room, a fifth five and a one are refused.
                    FillCase{"RefusedChipGivesWayToSmallerOnes", 75, {1, 5, 25}, 20, {5, 5, 5, 5}, 3, 55},
                    FillCase{"EverythingRefused", 30, {1, 5, 25}, 0, {}, 3, 30},
                    FillCase{"NoValues", 3, {}, kAnyRoom, {}, 0, 3}),
    [](const auto& item) { return std::string(item.param.label); });

TEST(ChipFillLimit, AStakeOfTooManyChipsStopsThere) {
    // 250 chips of 1 would be needed; 150 left over means that 100 were taken before next gave up.
    ChipFill fill(250, {1});
    std::size_t tries = 0;
    while (fill.next()) {
        fill.taken();
        ++tries;
    }
    EXPECT_EQ(tries, ChipFill::kMaxChips);
    EXPECT_DOUBLE_EQ(fill.remainder(), 150);
}

}  // namespace
}  // namespace roulette
