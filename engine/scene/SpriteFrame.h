// A sprite frame is a picture to show on a sprite: a texture and the rectangle of it to use
// (texture pixels, origin top left). An animation is a list of frames with a time per frame.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/render/Texture.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(Texture* texture, const Rect& rect);
    // The whole picture of a file, through the texture cache; nullptr (with the cache's log
    // line) when it cannot be loaded.
    static SpriteFrame* create(const std::string& fileName);

    Texture* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    // The file the frame came from; empty for a frame made from a texture.
    const std::string& getFileName() const { return fileName_; }

protected:
    SpriteFrame(Texture* texture, const Rect& rect) : texture_(texture), rect_(rect) {}

private:
    RefPtr<Texture> texture_;
    Rect rect_;
    std::string fileName_;
};

class Animation : public Ref {
public:
    // `delayPerUnit`: seconds each frame shows. Null frames are skipped.
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                             unsigned loops = 1);
    // Frames from picture files; files that cannot be loaded are left out.
    static Animation* createWithFiles(const std::vector<std::string>& files, float delayPerUnit,
                                      unsigned loops = 1);

    void addFrame(SpriteFrame* frame);
    void addFrameWithFile(const std::string& fileName);
    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return frames_; }

    void setDelayPerUnit(float seconds) { delayPerUnit_ = seconds; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    void setLoops(unsigned loops) { loops_ = loops; }
    unsigned getLoops() const { return loops_; }
    // When true the sprite shows the frame it had before once the animation ends.
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }

    // Seconds of one loop.
    float getDuration() const { return delayPerUnit_ * static_cast<float>(frames_.size()); }

protected:
    Animation() = default;

private:
    std::vector<RefPtr<SpriteFrame>> frames_;
    float delayPerUnit_ = 0.1f;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

}  // namespace engine
