/*
 * Writes a canvas to disk as a JPEG. writeJpeg opens the target first, so a bad path fails before
 * any compressor state exists, then converts the cairo pixels to packed RGB one row at a time and
 * feeds each row to libjpeg. The result is true only if the file opens and closes without error.
 */
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <filesystem>
#include <vector>

#include "levels/Pictures.h"

namespace levels {

// Opaque pictures only: the alpha channel is dropped (the winter skies have none).
bool writeJpeg(const assetgen::Canvas& canvas, const std::string& root, const std::string& name, int quality) {
    std::filesystem::path path = std::filesystem::path(root) / name;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        std::fprintf(stderr, "assetgen levels: cannot write %s\n", path.c_str());
        return false;
    }
    // Cairo may hold pending drawing, so it must be flushed before the pixels are read directly.
    cairo_surface_flush(canvas.surface());
    const unsigned char* data = cairo_image_surface_get_data(canvas.surface());
    int stride = cairo_image_surface_get_stride(canvas.surface());
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = canvas.width();
    info.image_height = canvas.height();
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; quality then overrides the
    // default tables.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(canvas.width() * 3);
    while (info.next_scanline < info.image_height) {
        // The stride is in bytes and may exceed width * 4, so the row start is found before the
        // cast. jpeg_write_scanlines advances next_scanline, which ends the loop.
        const uint32_t* px = reinterpret_cast<const uint32_t*>(data + info.next_scanline * stride);
        for (int x = 0; x < canvas.width(); ++x) {
            // A pixel 0xff6fd43a becomes the bytes 6f, d4, 3a.
            row[x * 3] = (px[x] >> 16) & 0xff;
            row[x * 3 + 1] = (px[x] >> 8) & 0xff;
            row[x * 3 + 2] = px[x] & 0xff;
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&info, &r, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Buffered bytes may reach the disk only here, so a full disk can first show up as a failed
    // close.
    return std::fclose(out) == 0;
}

}  // namespace levels
