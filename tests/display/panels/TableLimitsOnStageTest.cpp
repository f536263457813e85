// The table limits list on the laid out screen of each variant: wholly on the stage, opaque,
// its texts inside its frame and legible at the size they are drawn on the stage.
#include "display/shell/ShellFixture.h"

#include "app/RouletteMobileAndroid.h"
#include "display/TextField.h"
#include "tables/TableLimitRows.h"
#include "tables/TableLimits.h"

#include <QFile>
#include <QImage>
#include <QPainter>

namespace roulette::test {
namespace {

// Using-declarations in the public section take over the shell's constructors and make stageRoot
// and tableLimitsMC readable from outside the shell, which reach() relies on. Nothing is
// overridden, so the tests run against the shell's own behaviour.
template <class Shell>
class LimitsShell : public Shell {
public:
    using Shell::Shell;
    using Shell::stageRoot;
    using Shell::tableLimitsMC;
};

class TableLimitsOnStage : public ShellFixture, public testing::WithParamInterface<const char*> {
protected:
    // Documents are put in place before the client is made, because the client loads them on its
    // way to the table. A fatal assertion in here makes gtest skip the test body, so the tests can
    // use limits and stage without checking them again.
    void SetUp() override {
        // The built-in language table as the casino's, and limits for every bet type.
        QFile language(QStringLiteral(ROULETTE_SOURCE_DIR "/data/language.xml"));
        ASSERT_TRUE(language.open(QIODevice::ReadOnly));
        documents["/player/games/languages/en.xml"] = language.readAll().toStdString();
        std::string betLimits;
        // Each row adds its minimum and maximum as two attributes. The leading space matters,
        // since the string is spliced directly after the last fixed attribute of the
        // gameconfig-param element.
        for (const TableLimitRow& row : TableLimitRows::ALL_LIMITS) {
            betLimits += std::string(" ") + row.minKey + "=\"0.50\" " + row.maxKey + "=\"5000\"";
        }
        documents["/cgibin/tableconfig.jsp"] =
            "<tableconfig><gameconfig-param demo=\"false\" low_mob=\"lo\" med_mob=\"me\" high_mob=\"hi\"" + betLimits +
            "/></tableconfig>";
        // The view has to exist before either client, as both constructors take a reference to it.
        view = std::make_unique<StageView>(test.frames);
        if (std::string(GetParam()) == "android") {
            client = reach(std::make_unique<LimitsShell<RouletteMobileAndroid>>(platform, *view));
        } else {
            client = reach(std::make_unique<LimitsShell<RouletteMobile>>(platform, *view));
        }
        client->startScreen().chooseFreePlay();
        settle();
        ASSERT_TRUE(client->laidOut());
    }
    // limits and stage are borrowed from the client, so nothing may read them after this.
    void TearDown() override { client.reset(); }

    // Picks up the two pointers while the static type is still LimitsShell; once the result is
    // held as a RouletteMobile, the widened access is gone.
    template <class Shell>
    std::unique_ptr<RouletteMobile> reach(std::unique_ptr<LimitsShell<Shell>> shown) {
        limits = shown->tableLimitsMC;
        stage = shown->stageRoot;
        return shown;
    }

    [[nodiscard]] QRectF stageArea() const { return {0, 0, GlobalConfig::STAGE_WIDTH, GlobalConfig::STAGE_HEIGHT}; }
    // Expects `area` in the item's own coordinates and carries it through every position and scale
    // between the item and the stage, so results from different items can be compared directly.
    [[nodiscard]] QRectF onStage(const QGraphicsItem& item, const QRectF& area) const {
        return item.mapRectToItem(stage, area);
    }
    // Draws the stage at one pixel per stage unit, which lets stage coordinates serve as pixel
    // coordinates. The black fill is needed because a new QImage holds uninitialised pixels.
    [[nodiscard]] QImage render() const {
        QImage image(QSize(int(GlobalConfig::STAGE_WIDTH), int(GlobalConfig::STAGE_HEIGHT)), QImage::Format_ARGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        stage->scene()->render(&painter, QRectF(image.rect()), stage->mapRectToScene(stageArea()));
        return image;
    }

    TableLimits* limits = nullptr;
    Clip* stage = nullptr;
    std::unique_ptr<RouletteMobile> client;
};

// The smallest text that reads on either variant's reference screen, in stage units.
constexpr double kLegibleSize = 11;

// Every text field under `item`, itself included.
void collectTexts(QGraphicsItem* item, std::vector<TextField*>& out) {
    // The walk goes on below a field once it is collected, and it does not look at visibility, so
    // hidden fields are returned too.
    if (auto* field = dynamic_cast<TextField*>(item)) {
        out.push_back(field);
    }
    for (QGraphicsItem* child : item->childItems()) {
        collectTexts(child, out);
    }
}

std::vector<TextField*> textsOf(QGraphicsItem* item) {
    std::vector<TextField*> out;
    collectTexts(item, out);
    return out;
}

TEST_P(TableLimitsOnStage, LimitsListLiesWhollyOnTheStageWithItsTextsInsideItsFrame) {
    limits->showAllLimits();
    settle();
    Clip* list = limits->limitsPopup();
    ASSERT_TRUE(list->isVisible());
    // The plate's bounds are taken in the coordinates of its parent, the list, hence the mapping
    // from the list and not from the plate.
    const QRectF frame = onStage(*list, list->child<Clip>(QStringLiteral("bg"))->bounds());
    EXPECT_TRUE(stageArea().contains(frame))
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    const std::vector<TextField*> texts = textsOf(list);
    ASSERT_EQ(texts.size(), 4u * 14u);  // the heading and thirteen bet types, four columns each
    for (TextField* field : texts) {
        EXPECT_FALSE(field->text().isEmpty());
        const QRectF drawn = onStage(*field, field->linesRect());
        EXPECT_TRUE(frame.contains(drawn)) << field->text().toStdString();
    }
    // The columns of a row do not run into each other.
    for (int row = 0; row < 14; ++row) {
        // Row 0 stands for the heading, so the names are shifted by one: row 1 is "row0" and row
        // 13 is "row12".
        const QString name = row == 0 ? QStringLiteral("header") : QStringLiteral("row%1").arg(row - 1);
        std::vector<QRectF> cells;
        for (const char* column : {"bet", "min", "max", "payout"}) {
            auto* field = list->child<TextField>(name + u'.' + QString::fromLatin1(column));
            ASSERT_NE(field, nullptr) << name.toStdString() << column;
            cells.push_back(onStage(*field, field->linesRect()));
        }
        // Compares each cell with its left neighbour. The comparison is strict, so two texts that
        // merely touch fail as well.
        for (std::size_t i = 1; i < cells.size(); ++i) {
            EXPECT_LT(cells[i - 1].right(), cells[i].left()) << name.toStdString() << " column " << i;
        }
    }
}

TEST_P(TableLimitsOnStage, EveryLimitsTextIsLegibleAtTheSizeItIsDrawnOnTheStage) {
    limits->showAllLimits();
    settle();
    for (TextField* field : textsOf(limits)) {
        // The height of a mapped unit square is the vertical scale from field to stage. A size of
        // 20 drawn at a scale of 0.5 counts as 10 and would fail the limit of 11.
        const double scale = onStage(*field, QRectF(0, 0, 1, 1)).height();
        EXPECT_GE(field->format().size * scale, kLegibleSize) << field->text().toStdString();
    }
}

TEST_P(TableLimitsOnStage, LimitsListHidesWhatLiesBehindIt) {
    limits->showAllLimits();
    settle();
    Clip* list = limits->limitsPopup();
    // Inside its rounded corners.
    const QRect inside = onStage(*list, list->child<Clip>(QStringLiteral("bg"))->bounds())
                             .adjusted(8, 8, -8, -8)
                             .toAlignedRect()
                             .intersected(QRect(0, 0, int(GlobalConfig::STAGE_WIDTH), int(GlobalConfig::STAGE_HEIGHT)));
    // An empty area would let the pixel loops run zero times and the test pass without comparing
    // anything.
    ASSERT_FALSE(inside.isEmpty());
    // Taken before the loop below hides the other panels; the two pictures then differ only by
    // what lies behind the list.
    const QImage overTheTable = render();
    for (QGraphicsItem* panel : stage->childItems()) {
        panel->setVisible(panel == limits);
    }
    const QImage overNothing = render();
    int showingThrough = 0;
    // The bounds are inclusive because QRect::bottom() and right() name the last pixel inside the
    // rectangle, not the one after it.
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            showingThrough += overTheTable.pixel(x, y) != overNothing.pixel(x, y);
        }
    }
    EXPECT_EQ(showingThrough, 0) << "of " << inside.width() * inside.height() << " pixels";
}

INSTANTIATE_TEST_SUITE_P(Variants, TableLimitsOnStage, testing::Values("base", "android"));

}  // namespace
}  // namespace roulette::test
