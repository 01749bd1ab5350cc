// Every picture the level group draws, as jobs: a file name and a function that paints it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/Canvas.h"
#include "levels/Levels.h"
#include "levels/ShapeFile.h"

namespace levels {

struct PictureJob {
    std::string file;  // .png, or .jpg for the opaque winter skies
    std::function<std::unique_ptr<assetgen::Canvas>()> paint;
};

std::unique_ptr<assetgen::Canvas> paintRoad(const Level& level, int piece, Season season);
std::unique_ptr<assetgen::Canvas> paintMountain(const Level& level, int piece, Season season);

void addTerrainJobs(std::vector<PictureJob>& jobs);
void addSceneryJobs(std::vector<PictureJob>& jobs);
void addItemJobs(std::vector<PictureJob>& jobs);

// Shape files of the path items, by file name.
struct ShapeFileJob {
    std::string file;
    std::vector<BodyShape> bodies;
};
std::vector<ShapeFileJob> itemShapeFiles();
std::vector<ShapeFileJob> roadShapeFiles();

// Composed whole-level pictures for looking at (contact sheet folder).
void writeLevelPreviews(const std::string& root, const std::string& folder);

bool writeJpeg(const assetgen::Canvas& canvas, const std::string& root, const std::string& name, int quality);

}  // namespace levels
