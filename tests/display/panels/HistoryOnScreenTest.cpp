#include "tables/History.h"

#include "display/TextField.h"
#include "utilities/Config.h"
#include "utilities/GlobalConfig.h"

#include "PanelFixture.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>

namespace roulette::test {
namespace {

constexpr const char* kPattern = "https://studio.test/cgibin/roulette/history.jsp?count=#COUNT#&table_id=#TABLE_ID#";
constexpr const char* kUrl = "https://studio.test/cgibin/roulette/history.jsp?count=15&table_id=T7";
constexpr double kScreenScale = 0.9375;

// The strip as the window shows it, drawn through the view after a first paint, so that what
// each row draws comes from the picture the window keeps of it.
class HistoryOnScreen : public PanelFixture {
protected:
    HistoryOnScreen() {
        savedPattern = Config::HISTORY_JSP_PATH;
        Config::HISTORY_JSP_PATH = kPattern;
        GlobalConfig::TABLE_ID = "T7";
        history = new History(services);
        scene.addItem(history);
        history->setX(768 - History::kWidth);
        history->initialize();
        history->requestHistory();
        // The window shows the stage scaled to the screen, as on a 1080-pixel-high display.
        view.scale(kScreenScale, kScreenScale);
        static_cast<void>(shown());
    }
    ~HistoryOnScreen() override { Config::HISTORY_JSP_PATH = savedPattern; }

    [[nodiscard]] QImage shown() { return windowPicture(view); }
    // Pixels of the row's text colour inside the row's area on the window.
    [[nodiscard]] int inked(const QImage& image, int row, QColor colour) const {
        return inkedPixels(image, view, *history->row(row), colour, 90);
    }

    History* history = nullptr;
    std::string savedPattern;
};

const QColor kRed(0xFF, 0, 0);
const QColor kBlack(0xFF, 0xAF, 0x32);

TEST_F(HistoryOnScreen, LoadedResultsAndLaterAnnouncementsAreDrawn) {
    answer(kUrl,
           "<history><recentresults><result id=\"g2\">32</result><result id=\"g1\">15</result>"
           "</recentresults></history>");
    const QImage loaded = shown();
    EXPECT_GT(inked(loaded, 0, kRed), 10) << "32 in red";
    EXPECT_GT(inked(loaded, 1, kBlack), 10) << "15 in the black numbers' colour";

    // A red number on top of a red number: the row keeps its look and only its text changes.
    history->updateHistory(std::string(R"(<gameresult id="g3">36</gameresult>)"));
    ASSERT_EQ(history->row(0)->text(), "36");
    const QImage announced = shown();
    EXPECT_GT(inked(announced, 0, kRed), 10) << "36 on top";
    EXPECT_GT(inked(announced, 1, kRed), 10) << "32 moved down";
    EXPECT_EQ(inked(announced, 1, kBlack), 0) << "the 15 it replaced is gone";
}

}  // namespace
}  // namespace roulette::test
