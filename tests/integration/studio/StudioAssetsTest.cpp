// Where the studio looks for the documents it serves when --assets names no folder.

#include "app/AssetsFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace roulette::studio {
namespace {

// A tree of files below a temporary folder; the binary's folder is `bin`.
struct Layout {
    const char* name;
    std::vector<std::string> files;  // relative to the binary's folder
    int expected;                    // index into the search path; -1: none found
};

class StudioAssetsFolder : public testing::TestWithParam<Layout> {};

// Turns "{0}" and "{1}" in a file's path into the search path's entries.
QString placed(const std::string& file) {
    const QStringList search = AssetsFolder::searchPath();
    QString path = QString::fromStdString(file);
    path.replace(QStringLiteral("{0}"), search.at(0));
    path.replace(QStringLiteral("{1}"), search.at(1));
    return path;
}

// Every document of a folder, the folder named as in `placed`.
std::vector<std::string> documentsIn(const std::string& folder) {
    std::vector<std::string> files;
    for (const QString& document : AssetsFolder::documents())
        files.push_back(folder + "/" + document.toStdString());
    return files;
}

std::vector<std::string> both(std::vector<std::string> first, const std::vector<std::string>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

std::vector<std::string> without(std::vector<std::string> files, const std::string& left) {
    std::erase(files, left);
    return files;
}

TEST_P(StudioAssetsFolder, FindsTheFirstFolderHoldingEveryDocument) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QDir binary(root.filePath(QStringLiteral("bin")));
    ASSERT_TRUE(QDir().mkpath(binary.path()));
    for (const std::string& file : GetParam().files) {
        const QString path = QDir::cleanPath(binary.absoluteFilePath(placed(file)));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly)) << path.toStdString();
    }
    const QString expected =
        GetParam().expected < 0
            ? QString()
            : QDir::cleanPath(binary.absoluteFilePath(AssetsFolder::searchPath().at(GetParam().expected)));
    EXPECT_EQ(AssetsFolder::find(binary.path()).toStdString(), expected.toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, StudioAssetsFolder,
    testing::Values(
        Layout{"BesideTheBinary", documentsIn("{0}"), 0}, Layout{"Installed", documentsIn("{1}"), 1},
        Layout{"BesideBeforeInstalled", both(documentsIn("{0}"), documentsIn("{1}")), 0},
        Layout{"IncompleteFolderSkipped", both({"{0}/language.xml", "{0}/style.xml"}, documentsIn("{1}")), 1},
        Layout{"ALanguageMissing", both(without(documentsIn("{0}"), "{0}/languages/de.xml"), documentsIn("{1}")), 1},
        Layout{"Nowhere", {"{0}/style.xml", "language.xml", "style.xml"}, -1}),
    [](const testing::TestParamInfo<Layout>& entry) { return std::string(entry.param.name); });

}  // namespace
}  // namespace roulette::studio
