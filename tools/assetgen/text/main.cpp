// Makes the text table, the particle files with their pictures, and the main-screen character:
//   assetgen_text <source assets folder> <asset root> <contact sheet folder>
// Hand-written sources come from assets/text, assets/particles and assets/skeleton.
#include <pango/pangocairo.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "common/Canvas.h"
#include "text/Character.h"
#include "text/Embed.h"
#include "text/ParticleTextures.h"
#include "text/TextTable.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Counts problems across the whole run, so one bad input does not hide the next; main turns it
// into the exit code.
int failures = 0;

// Returns void so that void functions can report and leave in one statement, `return fail(...)`.
void fail(const std::string& what) {
    std::fprintf(stderr, "assetgen text: %s\n", what.c_str());
    ++failures;
}

// Binary mode keeps the bytes as they are, which matters for files that are copied through
// unchanged. `out` is left alone when the file cannot be opened.
bool readText(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// Also used for PNG data, so it must stay in binary mode.
bool writeText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

// --- Text table -----------------------------------------------------------------------------

void makeTextTable(const fs::path& sources, const fs::path& root) {
    // The bytes that were read are written out, not the parsed document, so formatting and
    // comments survive. A table with a problem is not written at all.
    std::string xml;
    if (!readText(sources / "text/MultiLanguage.plist", xml)) return fail("cannot read text/MultiLanguage.plist");
    std::string problem = textgen::checkTextTable(xml);
    if (!problem.empty()) return fail("MultiLanguage.plist: " + problem);
    if (!writeText(root / "MultiLanguage.plist", xml)) fail("cannot write MultiLanguage.plist");
}

// --- Particle files -------------------------------------------------------------------------

struct DrawnTexture {
    std::string png;
    // Owns one surface reference, which main releases after the contact sheet is done.
    cairo_surface_t* preview = nullptr;  // kept for the contact sheet
};

// Writes each picture as its own file and keeps its PNG bytes, so the copy embedded in a particle
// file is identical to the file beside it.
std::map<std::string, DrawnTexture> drawTextures(const fs::path& root) {
    std::map<std::string, DrawnTexture> out;
    for (const textgen::ParticleTexture& t : textgen::particleTextures()) {
        assetgen::Canvas canvas(t.size, t.size);
        t.draw(canvas);
        DrawnTexture d;
        d.png = textgen::pngBytes(canvas.surface());
        // The extra reference keeps the pixels alive after this pass's canvas goes out of scope.
        d.preview = cairo_surface_reference(canvas.surface());
        if (!writeText(root / t.file, d.png)) fail("cannot write " + t.file);
        out[t.file] = std::move(d);
    }
    return out;
}

// Adds the picture a particle file names as its embedded textureImageData, so the file works
// with or without the picture beside it.
void makeParticleFile(const fs::path& source, const fs::path& root, const std::map<std::string, DrawnTexture>& textures) {
    std::string name = source.filename().string();
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile(source.c_str()) != tinyxml2::XML_SUCCESS) return fail(name + ": " + doc.ErrorStr());
    tinyxml2::XMLElement* plist = doc.FirstChildElement("plist");
    tinyxml2::XMLElement* dict = plist ? plist->FirstChildElement("dict") : nullptr;
    if (!dict) return fail(name + ": no dictionary");
    std::string texture;
    // Steps from key to key and skips the values; the value of a key is the element right after
    // it.
    for (tinyxml2::XMLElement* key = dict->FirstChildElement("key"); key; key = key->NextSiblingElement("key")) {
        std::string k = key->GetText() ? key->GetText() : "";
        // Picture data already present would leave two entries under the same key once ours is
        // added.
        if (k == "textureImageData") return fail(name + ": the source must not carry picture data");
        if (k == "textureFileName" && key->NextSiblingElement() && key->NextSiblingElement()->GetText())
            texture = key->NextSiblingElement()->GetText();
    }
    // A source that names no picture leaves `texture` empty and is reported here too.
    auto it = textures.find(texture);
    if (it == textures.end()) return fail(name + ": names the picture \"" + texture + "\", which is not drawn");
    tinyxml2::XMLElement* key = doc.NewElement("key");
    key->SetText("textureImageData");
    tinyxml2::XMLElement* data = doc.NewElement("string");
    data->SetText(textgen::base64(textgen::gzipBytes(it->second.png)).c_str());
    // A property list pairs a key with the element that follows it, so the key must go in just
    // before its string.
    dict->InsertEndChild(key);
    dict->InsertEndChild(data);
    if (doc.SaveFile((root / name).c_str()) != tinyxml2::XML_SUCCESS) fail("cannot write " + name);
}

void makeParticles(const fs::path& sources, const fs::path& root, std::map<std::string, DrawnTexture>& textures) {
    std::vector<fs::path> files;
    std::error_code ec;
    // With the error code, a missing folder gives an empty loop instead of an exception, and the
    // empty list is reported below.
    for (const auto& e : fs::directory_iterator(sources / "particles", ec))
        if (e.path().extension() == ".plist") files.push_back(e.path());
    // Directory order is unspecified; sorting keeps the order of work and of messages the same
    // between runs.
    std::sort(files.begin(), files.end());
    if (files.empty()) fail("no particle sources in particles/");
    for (const fs::path& f : files) makeParticleFile(f, root, textures);
}

// --- Character ------------------------------------------------------------------------------

const char* const kAnimationsTheGamePlays[] = {"idle2", "idle3", "laugh2", "laugh", "idle"};

// The skeleton must only use regions of the page, each at the size it is drawn.
void checkSkeleton(const json& skeleton, const textgen::AtlasPage& page) {
    std::map<std::string, std::pair<int, int>> regions;
    for (const textgen::PlacedPart& p : page.parts) regions[p.part->name] = {p.part->width, p.part->height};
    const json& skin = skeleton["skins"]["default"];
    for (auto& [slot, attachments] : skin.items()) {
        for (auto& [name, a] : attachments.items()) {
            // An attachment without a "path" uses its own name as the region name.
            std::string region = a.value("path", name);
            auto it = regions.find(region);
            if (it == regions.end()) {
                fail("char_1.json: slot " + slot + " uses the region " + region + ", which the atlas lacks");
                continue;
            }
            // A missing width or height reads as 0, so it is reported as a wrong size.
            if (a.value("width", 0) != it->second.first || a.value("height", 0) != it->second.second)
                fail("char_1.json: attachment " + name + " is not the size of its region");
        }
    }
    for (const char* anim : kAnimationsTheGamePlays)
        if (!skeleton["animations"].contains(anim)) fail(std::string("char_1.json: no animation ") + anim);
}

// Skeleton space is y up; this affine maps bone space to it: (a c tx; b d ty).
struct Affine {
    // The defaults are the identity, which serves as the parent of a root bone.
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    // The right-hand transform applies first, so `parent * child` takes child space to the
    // parent's outer space. With a parent at x 10 turned 90 degrees (a 0, b 1, c -1, d 0) and a
    // child at x 5, the result has tx 10 and ty 5.
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
};

// Serves bones and attachments alike. Scale applies first, then rotation, then the offset; absent
// fields leave that part of the transform neutral.
Affine local(const json& j) {
    double r = j.value("rotation", 0.0) * 3.14159265358979323846 / 180.0;
    double sx = j.value("scaleX", 1.0), sy = j.value("scaleY", 1.0);
    return {std::cos(r) * sx, std::sin(r) * sx, -std::sin(r) * sy, std::cos(r) * sy, j.value("x", 0.0), j.value("y", 0.0)};
}

// The setup pose drawn from the page, feet on `baseY` of the canvas, for the contact sheet.
void drawSetupPose(cairo_t* cr, const json& skeleton, const textgen::AtlasPage& page, cairo_surface_t* pageSurface,
                   double cx, double baseY, double scale) {
    std::map<std::string, Affine> world;
    for (const json& bone : skeleton["bones"]) {
        Affine parent;
        // Parents must come before their children in the list: a parent not yet stored would be
        // created here as the identity, and the child would lose its inherited placement.
        if (bone.contains("parent")) parent = world[bone["parent"].get<std::string>()];
        world[bone["name"].get<std::string>()] = parent * local(bone);
    }
    std::map<std::string, const textgen::PlacedPart*> regions;
    for (const textgen::PlacedPart& p : page.parts) regions[p.part->name] = &p;
    for (const json& slot : skeleton["slots"]) {
        std::string att = slot.value("attachment", "");
        const json& a = skeleton["skins"]["default"][slot["name"].get<std::string>()][att];
        // Looking up an unknown region inserts a null pointer, which the next line skips;
        // checkSkeleton is what reports such a region.
        const textgen::PlacedPart* region = regions[a.value("path", att)];
        if (!region) continue;
        Affine m = world[slot["bone"].get<std::string>()] * local(a);
        double w = region->part->width, h = region->part->height;
        cairo_save(cr);
        cairo_translate(cr, cx, baseY);
        // The negative y scale turns the canvas, where y grows downwards, into the skeleton's y-up
        // space with its origin at (cx, baseY).
        cairo_scale(cr, scale, -scale);
        // The fields go in cairo's order: xx, yx, xy, yy, x0, y0.
        cairo_matrix_t mat = {m.a, m.b, m.c, m.d, m.tx, m.ty};
        cairo_transform(cr, &mat);
        // An attachment is centred on its origin. For a 40 by 60 part this moves to (-20, 30), its
        // top-left corner in y-up space, and the flip after it makes the picture stand upright.
        cairo_translate(cr, -w / 2, h / 2);
        cairo_scale(cr, 1, -1);
        // The source is the whole page, shifted so the region's corner lands on (0, 0); without
        // the clip the neighbouring parts would be painted too.
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_clip(cr);
        cairo_set_source_surface(cr, pageSurface, -region->x, -region->y);
        std::string color = slot.value("color", "ffffffff");
        // Only the alpha of the slot colour is used, the last two of its eight hex digits:
        // "ffffff80" gives 128 / 255, about 0.5.
        double alpha = std::stoi(color.substr(6, 2), nullptr, 16) / 255.0;
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
    }
}

// The point (x, y) is the top-left corner of the text, not its baseline.
void label(cairo_t* cr, const std::string& text, double x, double y) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("Sans 10");
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, text.c_str(), -1);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.15);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    pango_font_description_free(font);
    g_object_unref(layout);
}

void makeCharacter(const fs::path& sources, const fs::path& root, const fs::path& sheets,
                   const std::map<std::string, DrawnTexture>& textures) {
    std::string text;
    if (!readText(sources / "skeleton/char_1.json", text)) return fail("cannot read skeleton/char_1.json");
    // The last argument turns exceptions off, so bad JSON comes back as a discarded value.
    json skeleton = json::parse(text, nullptr, false);
    if (skeleton.is_discarded() || !skeleton.is_object()) return fail("char_1.json is not JSON");

    // The packed positions are shared by the page picture, the atlas text, the skeleton check and
    // the setup poses, so all of them must use this one result.
    textgen::AtlasPage page = textgen::packCharacter();
    assetgen::Canvas canvas(page.width, page.height);
    textgen::drawPage(page, canvas);
    if (!canvas.savePng(root.string(), "char_1.png")) fail("cannot write char_1.png");
    if (!writeText(root / "char_1.atlas", textgen::atlasText(page, "char_1.png"))) fail("cannot write char_1.atlas");
    checkSkeleton(skeleton, page);
    // The skeleton is written even when the check found faults; those still make the run end with
    // an error code.
    if (!writeText(root / "char_1.json", text)) fail("cannot write char_1.json");

    // Contact sheet: the page, the character in its setup pose at full size and as the main
    // screen shows it (0.6), and the particle pictures on a dark tile (they are white).
    int width = page.width + 560, height = std::max(page.height, 420) + 150;
    assetgen::Canvas sheet(width, height);
    sheet.fillOpaque(assetgen::hex(0xf4f1e8));
    cairo_t* cr = sheet.cr();
    cairo_set_source_surface(cr, canvas.surface(), 10, 30);
    cairo_paint(cr);
    label(cr, "char_1.png (atlas page)", 10, 8);
    drawSetupPose(cr, skeleton, page, canvas.surface(), page.width + 110, 380, 1.0);
    drawSetupPose(cr, skeleton, page, canvas.surface(), page.width + 300, 380, 0.6);
    label(cr, "setup pose, 1.0 and 0.6", page.width + 40, 8);
    // The picture row sits below the page. With a page 512 high the sheet is 662 high, the page
    // ends at 542 and the tiles start at 552.
    double x = 10, y = height - 110;
    for (const auto& [name, t] : textures) {
        cairo_rectangle(cr, x, y, 84, 84);
        cairo_set_source_rgb(cr, 0.16, 0.18, 0.3);
        cairo_fill(cr);
        int s = cairo_image_surface_get_width(t.preview);
        // Centres the picture on the 84-pixel tile: a 64-pixel one is inset by 10, a 48-pixel one
        // by 18.
        cairo_set_source_surface(cr, t.preview, x + 42 - s / 2.0, y + 42 - s / 2.0);
        cairo_paint(cr);
        label(cr, name, x, y + 86);
        x += 150;
    }
    std::error_code ec;
    fs::create_directories(sheets, ec);
    if (!sheet.savePng(sheets.string(), "text-1.png")) fail("cannot write the contact sheet");
}

}  // namespace

// Exits with 2 for missing arguments, 1 when anything was reported through fail, and 0 otherwise.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <source assets folder> <asset root> <contact sheet folder>\n", argv[0]);
        return 2;
    }
    fs::path sources = argv[1], root = argv[2], sheets = argv[3];
    std::error_code ec;
    // The steps below open their files directly in this folder, so it has to exist first.
    fs::create_directories(root, ec);
    makeTextTable(sources, root);
    // Must run before the particle files, which embed these bytes, and before the character, whose
    // contact sheet shows the previews.
    std::map<std::string, DrawnTexture> textures = drawTextures(root);
    makeParticles(sources, root, textures);
    makeCharacter(sources, root, sheets, textures);
    // Drops the references taken in drawTextures, now that the contact sheet no longer needs them.
    for (auto& [name, t] : textures) cairo_surface_destroy(t.preview);
    return failures == 0 ? 0 : 1;
}
