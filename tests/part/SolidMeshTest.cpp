// The STL meshes of built parts: closed and oriented, coarser on a large part, never unbounded.
#include "part/PartStore.h"
#include "support/Settings.h"
#include "support/TestFolder.h"
#include "support/ZelmError.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace zelm {
namespace {

using Corner = std::array<float, 3>;

struct StlFile {
    std::uint32_t triangles = 0;
    bool sized = false;   // 84 + 50 bytes a triangle
    size_t edges = 0;     // distinct directed edges
    size_t unmatched = 0; // directed edges not run along exactly once each way
    double volume = 0.0;  // enclosed volume, positive when the triangles face outwards
};

// Reads a binary STL file and checks its edges by the corners' coordinates, as a reader would.
StlFile readStl(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string bytes = text.str();
    StlFile stl;
    if (bytes.size() < 84) {
        return stl;
    }
    std::memcpy(&stl.triangles, bytes.data() + 80, 4);
    stl.sized = bytes.size() == 84 + 50 * static_cast<size_t>(stl.triangles);
    if (!stl.sized) {
        return stl;
    }
    std::map<std::pair<Corner, Corner>, int> runs;
    for (std::uint32_t t = 0; t < stl.triangles; ++t) {
        std::array<float, 12> values{};
        std::memcpy(values.data(), bytes.data() + 84 + 50 * static_cast<size_t>(t), sizeof values);
        const std::array<Corner, 3> corners{Corner{values[3], values[4], values[5]},
                                            Corner{values[6], values[7], values[8]},
                                            Corner{values[9], values[10], values[11]}};
        for (size_t i = 0; i < 3; ++i) {
            ++runs[{corners[i], corners[(i + 1) % 3]}];
        }
        const Corner& a = corners[0];
        const Corner& b = corners[1];
        const Corner& c = corners[2];
        stl.volume += (double(a[0]) * (double(b[1]) * c[2] - double(b[2]) * c[1]) -
                       double(a[1]) * (double(b[0]) * c[2] - double(b[2]) * c[0]) +
                       double(a[2]) * (double(b[0]) * c[1] - double(b[1]) * c[0])) /
                      6.0;
    }
    stl.edges = runs.size();
    for (const auto& [edge, count] : runs) {
        const auto back = runs.find({edge.second, edge.first});
        if (count != 1 || back == runs.end() || back->second != 1) {
            ++stl.unmatched;
        }
    }
    return stl;
}

class SolidMeshTest : public ::testing::Test {
protected:
    StlFile mesh(const ShaftGeometry& geometry, double deflection = kStlDeflection) {
        store.buildGeometry("Part", geometry);
        const std::string path = (folder.path() / "part.stl").generic_string();
        store.writeStl("Part", path, deflection);
        return readStl(path);
    }
    testing::TestFolder folder;
    MapSettingsReader settings;
    PartStore store{settings};
};

// Every feature kind, a shaft cut in pieces and joined, and a part read back from its STEP file
// (its faces meet within the edges' tolerances only): each mesh closes, faces outwards and
// encloses about the solid's volume.
TEST_F(SolidMeshTest, MeshesAreClosedAndOriented) {
    ShaftGeometry featured;
    featured.sections = {{"base_1", 0, 60, 15, 15},
                         {"base_2", 60, 60, 12, 12},
                         {"base_3", 120, 60, 15, 15},
                         {"base_4", 180, 40, 10, 6}};
    featured.keyways = {{"kw_1", 10, 28, 8, 5, 15}, {"kw_2", 130, 40, 8, 5, 15}};
    featured.locknutGrooves = {{"lockway_1", false, 60, 7, 5, 2, 2, 12}};
    featured.ringGrooves = {{"rw_1", 100, 3, 10, 12}};
    const StlFile stl = mesh(featured);
    ASSERT_TRUE(stl.sized);
    EXPECT_GT(stl.triangles, 1000u);
    EXPECT_EQ(stl.unmatched, 0u) << "of " << stl.edges;
    const double volume = store.measures("Part")->volume;
    EXPECT_NEAR(stl.volume, volume, 0.01 * volume);

    const std::string step = (folder.path() / "part.step").generic_string();
    store.savePart("Part", step, {});
    PartStore reader(settings);
    reader.open(step);
    const std::string path = (folder.path() / "read.stl").generic_string();
    reader.writeStl(step, path);
    const StlFile read = readStl(path);
    EXPECT_EQ(read.unmatched, 0u) << "of " << read.edges;
    EXPECT_NEAR(read.volume, volume, 0.01 * volume);
}

// A cone 10 m long from Ø100 to Ø200, and one 1 km long to a diameter of 10 km: the deflection
// grows with the part, so the meshes stay small (at a fixed 0.05 mm they took minutes and
// gigabytes, or aborted).
TEST_F(SolidMeshTest, LargePartsGetACoarserMesh) {
    ShaftGeometry cone;
    cone.sections = {{"base_1", 0, 10000, 50, 100}};
    StlFile stl = mesh(cone);
    EXPECT_EQ(stl.unmatched, 0u);
    EXPECT_LT(stl.triangles, 20000u);
    cone.sections = {{"base_1", 0, 1e6, 50, 5e6}};
    stl = mesh(cone);
    EXPECT_EQ(stl.unmatched, 0u);
    EXPECT_LT(stl.triangles, 20000u);
    EXPECT_NEAR(stl.volume, store.measures("Part")->volume, 0.01 * store.measures("Part")->volume);
}

// A mesh over the triangle cap is refused, its count and the cap named, and no file is written.
// (The cap itself, 2 million, is far more than a test can afford to mesh: it is lowered here.)
TEST_F(SolidMeshTest, AMeshOverTheTriangleCapIsRefused) {
    ShaftGeometry shaft;
    shaft.sections = {{"base_1", 0, 100, 20, 20}};
    const StlFile made = mesh(shaft);
    ASSERT_GT(made.triangles, 100u);
    const std::uint32_t cap = made.triangles / 2;
    const std::string path = (folder.path() / "capped.stl").generic_string();
    try {
        store.writeStl("Part", path, kStlDeflection, cap);
        ADD_FAILURE() << "a mesh of " << made.triangles << " triangles was written under a cap of " << cap;
    } catch (const ZelmError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(" triangles, more than " + std::to_string(cap)), std::string::npos) << message;
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace
} // namespace zelm
