/*
 * Turns physics shapes into the text of an XML property list and saves it. writeShapeFile builds
 * the document in memory, body by body; for each entry fixtureHeader opens a dictionary with the
 * physics values, and the caller adds the geometry and closes it. Numbers with decimals go through
 * formatNumber, so nothing finer than 0.01 survives. The disk is touched once, at the end.
 */
#include "levels/ShapeFile.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace levels {

std::string formatNumber(double v) {
    double r = std::round(v * 100) / 100;
    // Rounding -0.001 gives negative zero, which compares equal to 0 and is replaced by plain 0
    // here.
    if (r == 0) r = 0;  // no "-0"
    char buf[64];
    // Two decimals are printed even for whole numbers, so the stripping below stops at the point:
    // 100 becomes "100.00", then "100." and "100", with its own zeros kept.
    std::snprintf(buf, sizeof buf, "%.2f", r);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

namespace {

std::string point(Pt p) { return "{" + formatNumber(p.x) + "," + formatNumber(p.y) + "}"; }

// Leaves its <dict> open: the caller must write the polygons or the circle next and then the
// closing tag.
void fixtureHeader(std::ostringstream& out, const FixtureDef& f, const char* type) {
    out << "\t\t\t\t<dict>\n";
    auto key = [&](const char* k, const std::string& tag, const std::string& v) {
        out << "\t\t\t\t\t<key>" << k << "</key>\n\t\t\t\t\t<" << tag << ">" << v << "</" << tag << ">\n";
    };
    key("density", "real", formatNumber(f.density));
    key("filter_categoryBits", "integer", std::to_string(f.category));
    key("filter_groupIndex", "integer", std::to_string(f.group));
    key("filter_maskBits", "integer", std::to_string(f.mask));
    key("fixture_type", "string", type);
    key("friction", "real", formatNumber(f.friction));
    key("isSensor", "integer", "0");
    key("restitution", "real", formatNumber(f.restitution));
    key("userdataCbValue", "integer", "0");
}

}  // namespace

bool writeShapeFile(const std::string& root, const std::string& fileName, const std::vector<BodyShape>& bodies) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n\t<key>bodies</key>\n\t<dict>\n";
    for (const BodyShape& body : bodies) {
        out << "\t\t<key>" << body.name << "</key>\n\t\t<dict>\n";
        out << "\t\t\t<key>anchorpoint</key>\n\t\t\t<string>" << point(body.anchor) << "</string>\n";
        out << "\t\t\t<key>fixtures</key>\n\t\t\t<array>\n";
        for (const FixtureDef& f : body.fixtures) {
            // The polygons of a fixture share one entry, while each circle gets its own with the
            // physics values repeated. Two polygons and three circles make four entries; a fixture
            // with neither writes nothing.
            if (!f.polygons.empty()) {
                fixtureHeader(out, f, "POLYGON");
                out << "\t\t\t\t\t<key>polygons</key>\n\t\t\t\t\t<array>\n";
                for (const Poly& poly : f.polygons) {
                    out << "\t\t\t\t\t\t<array>\n";
                    for (const Pt& p : poly) out << "\t\t\t\t\t\t\t<string>" << point(p) << "</string>\n";
                    out << "\t\t\t\t\t\t</array>\n";
                }
                out << "\t\t\t\t\t</array>\n\t\t\t\t</dict>\n";
            }
            for (const CircleDef& c : f.circles) {
                fixtureHeader(out, f, "CIRCLE");
                out << "\t\t\t\t\t<key>circle</key>\n\t\t\t\t\t<dict>\n"
                    << "\t\t\t\t\t\t<key>position</key>\n\t\t\t\t\t\t<string>" << point(c.centre) << "</string>\n"
                    << "\t\t\t\t\t\t<key>radius</key>\n\t\t\t\t\t\t<real>" << formatNumber(c.radius) << "</real>\n"
                    << "\t\t\t\t\t</dict>\n\t\t\t\t</dict>\n";
            }
        }
        out << "\t\t\t</array>\n\t\t</dict>\n";
    }
    out << "\t</dict>\n\t<key>metadata</key>\n\t<dict>\n\t\t<key>format</key>\n\t\t<integer>1</integer>\n"
           "\t\t<key>ptm_ratio</key>\n\t\t<real>32</real>\n\t</dict>\n</dict>\n</plist>\n";
    std::string path = root + "/" + fileName;
    std::ofstream file(path, std::ios::binary);
    file << out.str();
    // A failed open also ends up here, as writing to a stream that didn't open leaves it in the
    // failed state. The folder must exist already, since ofstream creates none.
    if (!file) {
        std::fprintf(stderr, "assetgen levels: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace levels
