// roulette-mobile headless against a real roulette-studio, in each variant: the screen it lays
// out, as its observation reports it ("laid_out"), has every panel whole on the stage at the
// variant's place and scale, no two panels over each other that must not be, and the task
// bar's texts inside their readouts; and the bot's taps, through the window, land on the
// spots it names on either table.
#include "e2e/HeadlessClient.h"
#include "e2e/ObservationFile.h"
#include "integration/studio/StudioProcess.h"

#include "support/WaitUntil.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRectF>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace roulette::test {
namespace {

using namespace std::chrono_literals;

// Outlines are drawn centred on a shape's edge, so a panel's drawn area may pass its place by
// half a pen's width.
constexpr double kPen = 2;

struct Variant {
    const char* name;
    double stageWidth;
    double stageHeight;
    double taskBarTop;
    double chipsScale;
    double optionsScale;
    double limitsScale;
};

std::ostream& operator<<(std::ostream& out, const Variant& variant) {
    return out << variant.name;
}

struct Panel {
    QRectF area;
    double scale = 1;
    bool visible = false;
};

std::map<std::string, Panel> panelsOf(const QJsonObject& laidOut) {
    std::map<std::string, Panel> panels;
    for (const auto& entry : laidOut.value("panels").toArray()) {
        const QJsonObject panel = entry.toObject();
        panels[panel.value("name").toString().toStdString()] = {
            QRectF(panel.value("x").toDouble(), panel.value("y").toDouble(), panel.value("w").toDouble(),
                   panel.value("h").toDouble()),
            panel.value("scale").toDouble(), panel.value("visible").toBool()};
    }
    return panels;
}

bool inside(const QRectF& outer, const QRectF& inner) {
    return outer.adjusted(-kPen, -kPen, kPen, kPen).contains(inner);
}

// Overlapping by more than their outlines.
bool overlap(const QRectF& a, const QRectF& b) {
    return a.adjusted(kPen, kPen, -kPen, -kPen).intersects(b.adjusted(kPen, kPen, -kPen, -kPen));
}

std::string text(const QRectF& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

class ScreenLayout : public testing::TestWithParam<Variant> {
protected:
    // The "laid_out" line of a client of the variant, or a fatal failure.
    void layOut(const char* plan = "") {
        studio.start();
        client.start(studio, plan, 1, {"--variant", GetParam().name});
        if (HasFatalFailure()) {
            return;
        }
        const auto find = [this] {
            for (const QJsonObject& line : readObservation(client.observePath)) {
                if (line.value("event").toString() == "laid_out") {
                    laidOut = line;
                    return true;
                }
            }
            return false;
        };
        ASSERT_TRUE(waitUntil(find, 20s)) << "the screen was never laid out";
        panels = panelsOf(*laidOut);
    }

    [[nodiscard]] const Panel& panel(const std::string& name) {
        static const Panel none;
        const auto found = panels.find(name);
        EXPECT_NE(found, panels.end()) << name << " is not listed";
        return found != panels.end() ? found->second : none;
    }

    // Betting lasts 8.8 s, long enough for the bot's plan; the client counts it less 3 s.
    StudioProcess studio{{"--no-camera", "--second-ms", "800", "--betting-seconds", "11", "--spin-seconds", "1",
                          "--pause-seconds", "4"}};
    HeadlessClient client;
    std::optional<QJsonObject> laidOut;
    std::map<std::string, Panel> panels;
};

TEST_P(ScreenLayout, EveryPanelIsWholeOnTheStageAtTheVariantsPlaceAndScale) {
    layOut();
    if (HasFatalFailure()) {
        return;
    }
    const Variant& variant = GetParam();
    const QJsonObject stageSize = laidOut->value("stage").toObject();
    EXPECT_DOUBLE_EQ(stageSize.value("w").toDouble(), variant.stageWidth);
    EXPECT_DOUBLE_EQ(stageSize.value("h").toDouble(), variant.stageHeight);
    const QRectF stage(0, 0, variant.stageWidth, variant.stageHeight);

    // Where each is drawn when shown: the zoomed table in front, the windows open.
    for (const char* name : {"bgMC", "taskBarMC", "chipsMC", "historyMC", "videoRefreshBtn", "betSpotsMC",
                             "betSpotsZoomInMC", "tableLimitsMC", "helpMC", "gameHistoryMC"}) {
        const Panel& shown = panel(name);
        EXPECT_FALSE(shown.area.isEmpty()) << name;
        EXPECT_TRUE(inside(stage, shown.area)) << name << " at " << text(shown.area);
    }
    for (const char* name :
         {"bgMC", "videoMC", "taskBarMC", "chipsMC", "historyMC", "videoRefreshBtn", "betSpotsMC", "tableLimitsMC"}) {
        EXPECT_TRUE(panel(name).visible) << name;
    }
    for (const char* name : {"betSpotsZoomInMC", "gameStatusMC", "bettingOptionsMC", "helpMC", "gameHistoryMC",
                             "popupMC", "mobileStartupMC"}) {
        EXPECT_FALSE(panel(name).visible) << name;
    }

    const Panel& bar = panel("taskBarMC");
    EXPECT_NEAR(bar.area.top(), variant.taskBarTop, kPen);
    EXPECT_NEAR(bar.area.bottom(), variant.stageHeight, kPen);
    EXPECT_NEAR(bar.area.width(), variant.stageWidth, 2 * kPen);
    EXPECT_DOUBLE_EQ(panel("chipsMC").scale, variant.chipsScale);
    EXPECT_DOUBLE_EQ(panel("bettingOptionsMC").scale, variant.optionsScale);
    EXPECT_DOUBLE_EQ(panel("tableLimitsMC").scale, variant.limitsScale);
    // The results strip and the table limits on the right edge, or a small margin from it.
    constexpr double kEdgeMargin = 4;
    EXPECT_NEAR(panel("historyMC").area.right(), variant.stageWidth, kEdgeMargin + kPen);
    EXPECT_NEAR(panel("tableLimitsMC").area.right(), variant.stageWidth, kEdgeMargin + kPen);
    // The chips beside the task bar: just above it, or inside its upper part.
    EXPECT_GE(panel("chipsMC").area.bottom(), variant.taskBarTop - 2 * kPen);
    EXPECT_EQ(studio.stop(), 0);
}

TEST_P(ScreenLayout, NoPanelLiesOverAnotherItMustNotCover) {
    layOut();
    if (HasFatalFailure()) {
        return;
    }
    // The task bar's own parts: the chips may lie on its background, never on these.
    std::vector<std::string> barParts;
    for (const auto& [name, shown] : panels) {
        if (name.rfind("taskBarMC.", 0) == 0 && name.find('.', 10) == std::string::npos) {
            barParts.push_back(name);
        }
    }
    ASSERT_EQ(barParts.size(), 3u);
    const auto apart = [this](const std::string& a, const std::string& b) {
        EXPECT_FALSE(overlap(panel(a).area, panel(b).area))
            << a << " at " << text(panel(a).area) << " over " << b << " at " << text(panel(b).area);
    };
    // The main table in front, and the zoomed table in front.
    for (const char* table : {"betSpotsMC", "betSpotsZoomInMC"}) {
        apart(table, "chipsMC");
        apart(table, "taskBarMC");
    }
    for (const char* other : {"betSpotsMC", "tableLimitsMC", "videoRefreshBtn"}) {
        apart("historyMC", other);
    }
    apart("betSpotsMC", "tableLimitsMC");
    apart("betSpotsMC", "videoRefreshBtn");
    apart("tableLimitsMC", "videoRefreshBtn");
    for (const std::string& part : barParts) {
        apart("chipsMC", part);
    }
    EXPECT_EQ(studio.stop(), 0);
}

TEST_P(ScreenLayout, TheTaskBarsTextsLieInsideTheirReadouts) {
    layOut();
    if (HasFatalFailure()) {
        return;
    }
    for (const char* readout : {"balanceMC", "betMC", "gameidMC"}) {
        const std::string name = std::string("taskBarMC.") + readout;
        const Panel& area = panel(name);
        EXPECT_TRUE(inside(panel("taskBarMC").area, area.area)) << name;
        for (const char* part : {".title", ".value"}) {
            const Panel& words = panel(name + part);
            EXPECT_FALSE(words.area.isEmpty()) << name << part;
            EXPECT_TRUE(area.area.contains(words.area))
                << name << part << " at " << text(words.area) << " outside " << text(area.area);
        }
    }
    EXPECT_EQ(studio.stop(), 0);
}

// On the zoomed table in front as betting opens, then on the main table after the arrow (on
// the phone, whose main table is an overview, on the zoomed table it opens): 5 on 17, on red
// and on 33 (on the phone's second page), then 1 on 18 and on 0. The place-bets request names
// each spot by its index.
TEST_P(ScreenLayout, TheBotsTapsLandOnTheSpotsItNamesOnEitherTable) {
    layOut("chip 5\ntap bs20\ntap bs48\ntap bs36\nzoom\nchip 1\ntap bs21\ntap bs2\n");
    if (HasFatalFailure()) {
        return;
    }
    QProcess& running = client.process;
    ASSERT_TRUE(waitUntil([&running] { return running.state() == QProcess::NotRunning; }, 60s));
    EXPECT_EQ(running.exitCode(), 0);
    QStringList placed;
    for (const auto& entry : studio.controlGet("/requests").array()) {
        const QJsonObject request = entry.toObject();
        if (request.value("path").toString().endsWith("placebets.jsp")) {
            placed.append(request.value("query").toString());
        }
    }
    ASSERT_EQ(placed.size(), 1) << placed.join(' ').toStdString();
    EXPECT_TRUE(placed.front().contains("&2=1&20=5&21=1&36=5&48=5&noOfBets=")) << placed.front().toStdString();
    EXPECT_EQ(studio.stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(Variants, ScreenLayout,
                         testing::Values(Variant{"tablet", 768, 1024, 1024 - 66, 1, 1, 1},
                                         Variant{"android", 480, 800, 800 - 160, 1.5, 1.2, 1.31}),
                         [](const testing::TestParamInfo<Variant>& variant) {
                             return std::string(variant.param.name);
                         });

}  // namespace
}  // namespace roulette::test
