/*
 * Builds frames from textures or files and gathers them into animations, leaving out null frames
 * and files that fail to load.
 */
#include "engine/scene/SpriteFrame.h"

#include "engine/render/TextureCache.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect) {
    if (!texture) return nullptr;
    auto* frame = new SpriteFrame(texture, rect);
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::create(const std::string& fileName) {
    Texture* texture = TextureCache::shared().addImage(fileName);
    if (!texture) return nullptr;
    // The texture was checked above, so create() cannot return nullptr here and the file name can
    // be set directly.
    SpriteFrame* frame = create(texture, Rect({0, 0}, texture->contentSize()));
    frame->fileName_ = fileName;
    return frame;
}

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                             unsigned loops) {
    auto* animation = new Animation();
    animation->autorelease();
    for (SpriteFrame* f : frames) animation->addFrame(f);
    animation->delayPerUnit_ = delayPerUnit;
    animation->loops_ = loops;
    return animation;
}

Animation* Animation::createWithFiles(const std::vector<std::string>& files, float delayPerUnit,
                                      unsigned loops) {
    Animation* animation = create({}, delayPerUnit, loops);
    // A file that fails to load shortens the loop: three files at 0.1 s with one missing last 0.2
    // s.
    for (const auto& file : files) animation->addFrameWithFile(file);
    return animation;
}

void Animation::addFrame(SpriteFrame* frame) {
    // Each path into frames_ passes this check, so getFrames() holds no null entries.
    if (frame) frames_.emplace_back(frame);
}

void Animation::addFrameWithFile(const std::string& fileName) {
    addFrame(SpriteFrame::create(fileName));
}

}  // namespace engine
