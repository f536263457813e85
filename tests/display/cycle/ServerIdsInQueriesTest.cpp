// Ids the server and the game channel hand the client (player, table, game) reach the
// queries the client sends percent-encoded: an id holding "&", "=", quotes or markup can
// neither end its own value nor add a parameter, a bet above all.
#include "display/cycle/CycleFixture.h"

namespace roulette::test {
namespace {

class ServerIdsInQueries : public CycleFixture {
protected:
    void beforeLayout() override {
        documents["/cgibin/mobile_launcher.jsp"] =
            "<launch><user_id>u&amp;7=&quot;&lt;x&gt;</user_id><table_id>t 5&amp;vt_id=1</table_id></launch>";
    }

    [[nodiscard]] std::string urlTo(const std::string& path) const {
        for (const auto& sent : test.http.requests()) {
            if (sent.request.url.rfind(kServer + path + "?", 0) == 0) {
                return sent.request.url;
            }
        }
        return {};
    }
};

TEST_F(ServerIdsInQueries, AreEncodedInTheTableDocumentsAndThePlacedBets) {
    EXPECT_EQ(urlTo("/cgibin/roulette/state.jsp"),
              kServer + "/cgibin/roulette/state.jsp?table_id=t%205%26vt_id%3D1&vt_id=");
    EXPECT_EQ(urlTo("/cgibin/tableconfig.jsp"), kServer + "/cgibin/tableconfig.jsp?table_id=t%205%26vt_id%3D1&vt_id=");
    EXPECT_TRUE(urlTo("/cgibin/roulette/history.jsp").ends_with("&table_id=t%205%26vt_id%3D1"))
        << urlTo("/cgibin/roulette/history.jsp");
    EXPECT_EQ(urlTo("/cgibin/roulette/gamedata.jsp"),
              kServer + "/cgibin/roulette/gamedata.jsp?table_id=t%205%26vt_id%3D1");

    gameId = "g&amp;8&lt;";
    receive("<game id=\"" + gameId + "\">8</game>");
    receive("<timer id=\"" + gameId + "\">11</timer>");
    test.scheduler.advance(300);
    bet(kStraight17, 5);
    endCountdown();
    EXPECT_EQ(lastPlaceBetsUrl(), kServer +
                                      "/cgibin/roulette/placebets.jsp?table_id=t%205%26vt_id%3D1&game_id=g%268%3C"
                                      "&user_id=u%267%3D%22%3Cx%3E&vt_id=&20=5&noOfBets=1");
}

}  // namespace
}  // namespace roulette::test
