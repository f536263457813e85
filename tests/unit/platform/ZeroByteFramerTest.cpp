/*
 * Feeds byte strings to a framer that cuts a stream into messages at zero bytes. The fixture
 * collects the delivered messages in order, and the tests compare that list after one or more
 * feeds. What a feed leaves unfinished is held for the next one, up to a limit of 16 bytes; past
 * it the feed returns Overflow.
 */
#include "platform/XmlSocket.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace roulette {
namespace {

class ZeroByteFramerTest : public ::testing::Test {
protected:
    ZeroByteFramer::Result feed(const std::string& bytes) {
        return framer.feed(bytes.data(), bytes.size(), [this](std::string m) { messages.push_back(std::move(m)); });
    }
    // Built from a count and a character because a plain "\0" literal would end at its first byte
    // and give an empty string.
    static std::string zero() { return std::string(1, '\0'); }

    ZeroByteFramer framer{16};
    std::vector<std::string> messages;
};

TEST_F(ZeroByteFramerTest, BurstOfMessagesArrivesAsSeparateMessagesInOrder) {
    // Two zeros in a row enclose nothing, which is delivered as an empty message rather than
    // skipped.
    EXPECT_EQ(feed("<a/>" + zero() + "<b/>" + zero() + zero() + "<c/>" + zero()), ZeroByteFramer::Result::Ok);
    EXPECT_EQ(messages, (std::vector<std::string>{"<a/>", "<b/>", "", "<c/>"}));
}

TEST_F(ZeroByteFramerTest, MessageSplitOverFeedsArrivesWhole) {
    feed("<ms");
    feed("g x=");
    EXPECT_TRUE(messages.empty());
    // This feed ends one message and begins another; "<ne" waits for the feed that completes it.
    feed("'1'/>" + zero() + "<ne");
    EXPECT_EQ(messages, (std::vector<std::string>{"<msg x='1'/>"}));
    feed("xt/>" + zero());
    EXPECT_EQ(messages, (std::vector<std::string>{"<msg x='1'/>", "<next/>"}));
}

TEST_F(ZeroByteFramerTest, ByteAtATimeFeedingYieldsTheSameMessages) {
    const std::string stream = "<a>1</a>" + zero() + "<b>22</b>" + zero();
    for (char c : stream) {
        ASSERT_EQ(framer.feed(&c, 1, [this](std::string m) { messages.push_back(std::move(m)); }),
                  ZeroByteFramer::Result::Ok);
    }
    EXPECT_EQ(messages, (std::vector<std::string>{"<a>1</a>", "<b>22</b>"}));
}

TEST_F(ZeroByteFramerTest, MessageOfExactlyTheLimitIsAccepted) {
    EXPECT_EQ(feed(std::string(16, 'x')), ZeroByteFramer::Result::Ok);
    // The terminator does not count towards the limit, so 16 bytes and a zero still pass.
    EXPECT_EQ(feed(zero()), ZeroByteFramer::Result::Ok);
    EXPECT_EQ(messages, (std::vector<std::string>{std::string(16, 'x')}));
}

TEST_F(ZeroByteFramerTest, UnfinishedMessagePassingTheLimitOverflowsAndEmptiesTheBuffer) {
    EXPECT_EQ(feed(std::string(10, 'x')), ZeroByteFramer::Result::Ok);
    // 10 + 7 = 17 bytes exceed 16, and the overflow is reported without waiting for a zero byte.
    EXPECT_EQ(feed(std::string(7, 'y')), ZeroByteFramer::Result::Overflow);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(feed("<ok/>" + zero()), ZeroByteFramer::Result::Ok);
    EXPECT_EQ(messages, (std::vector<std::string>{"<ok/>"})) << "nothing of the overflowed message is kept";
}

TEST_F(ZeroByteFramerTest, OverlongMessageEndingInTheSameFeedOverflowsAfterTheMessagesBeforeIt) {
    // The 20-byte message stops the feed even though its terminator is present: "<a/>" was
    // delivered before it, "<b/>" behind it is not.
    EXPECT_EQ(feed("<a/>" + zero() + std::string(20, 'x') + zero() + "<b/>" + zero()),
              ZeroByteFramer::Result::Overflow);
    EXPECT_EQ(messages, (std::vector<std::string>{"<a/>"}));
}

TEST_F(ZeroByteFramerTest, ReceiverMayClearTheFramerFromInsideTheCallback) {
    const std::string bytes = "<a/>" + zero() + "<b/>" + zero() + "<tail";
    framer.feed(bytes.data(), bytes.size(), [this](std::string m) {
        messages.push_back(std::move(m));
        // Clearing does not stop the running feed, so "<b/>" still arrives, but the unfinished
        // "<tail" is dropped and the next message is just "/>".
        framer.clear();
    });
    EXPECT_EQ(messages, (std::vector<std::string>{"<a/>", "<b/>"}));
    feed("/>" + zero());
    EXPECT_EQ(messages.back(), "/>");
}

}  // namespace
}  // namespace roulette
