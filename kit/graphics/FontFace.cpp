/*
 * Turns font requests into shared FreeType faces: forPattern asks fontconfig for a file matching a
 * pattern with the wanted weight and slant, forTrueTypeFile reads a bundle file into memory, and
 * both size the face and cache it in one process-wide map keyed by source, bold, italic and pixel
 * size. A single mutex in the leaked FontSystem serialises the factories, advance and glyph
 * requests, and the release of loaded faces. When no library or matching file is usable, the
 * pattern path still caches a face whose metrics and advances are fixed proportions of the pixel
 * size, while the bundle path throws IOException. Synthetic bold and slant flags record where
 * FreeType must fake a style the chosen file lacks.
 */
#include "kit/graphics/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>
#include <sstream>

#include "kit/graphics/IOException.h"
#include "kit/platform/Display.h"

namespace kit {

namespace {

// FreeType's library object and the faces made from it are not thread-safe, so one lock covers every
// FreeType and fontconfig call of the kit. The state lives for the whole process on purpose: fonts held
// by other process-wide objects may outlive any static destructor order we could choose.
struct FontSystem {
    // Guards every field below and every FT_Face; taken by the factories, by advance and glyph,
    // and by the destructor of a face that holds an FT_Face.
    std::mutex mutex;
    FT_Library library = nullptr;
    // Set on the first attempt, so a failing FT_Init_FreeType is not retried and library then
    // stays null for the rest of the process.
    bool libraryTried = false;
    FcConfig* config = nullptr;
    bool configTried = false;
    // Keyed by faceKey; entries are never removed, so each distinct source, style and size stays
    // loaded once made.
    std::map<std::string, std::shared_ptr<FontFace>> faces;
    // Bytes of bundle files by file name, shared with every face made from them, so a second size
    // or style of the same file reads no stream.
    std::map<std::string, std::shared_ptr<const std::vector<std::uint8_t>>> bundleFiles;
};

FontSystem& fontSystem() {
    static FontSystem* system = new FontSystem();
    return *system;
}

// Must be called with the mutex held, as the Locked suffix marks; FreeType is initialised lazily
// on first use.
FT_Library libraryLocked(FontSystem& system) {
    if (!system.libraryTried) {
        system.libraryTried = true;
        if (FT_Init_FreeType(&system.library) != 0) system.library = nullptr;
    }
    return system.library;
}

FcConfig* configLocked(FontSystem& system) {
    if (!system.configTried) {
        system.configTried = true;
        // fontconfig keeps library-wide state that only FcFini releases; the kit uses the default
        // configuration and hands it back at exit.
        if (FcInit()) {
            system.config = FcConfigGetCurrent();
            std::atexit([] { FcFini(); });
        }
    }
    return system.config;
}

// Builds the cache key with the size in 1/64 pixels, so 14.0 gives 896 and sizes that round to the
// same 1/64 pixel share one face; bold and italic stream as 0 or 1, and kind keeps pattern and
// bundle names apart.
std::string faceKey(const std::string& kind, const std::string& name, bool bold, bool italic,
                    float pixelSize) {
    std::ostringstream key;
    key << kind << '\n' << name << '\n' << bold << italic << '\n' << std::lround(pixelSize * 64.0f);
    return key.str();
}

struct Match {
    std::string file;
    int index = 0;
    bool bold = false;
    bool italic = false;
};

// Resolves pattern to one font file and face index; a text FcNameParse cannot read is taken as a
// plain family name. It also reports whether the match really is bold (weight at least demibold)
// and italic (any non-roman slant), which callers compare with what they asked for to decide on
// synthetic styles. Returns false when fontconfig is unavailable or the match names no file.
bool matchPatternLocked(FontSystem& system, const std::string& pattern, bool bold, bool italic, Match* out) {
    FcConfig* config = configLocked(system);
    if (!config) return false;
    FcPattern* request = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!request) {
        request = FcPatternCreate();
        if (!request) return false;
        FcPatternAddString(request, FC_FAMILY, reinterpret_cast<const FcChar8*>(pattern.c_str()));
    }
    if (bold) FcPatternAddInteger(request, FC_WEIGHT, FC_WEIGHT_BOLD);
    if (italic) FcPatternAddInteger(request, FC_SLANT, FC_SLANT_ITALIC);
    // Restricts the match to scalable fonts, since the face is then sized to the requested pixel
    // size.
    FcPatternAddBool(request, FC_SCALABLE, FcTrue);
    // The configuration and default substitutions run before FcFontMatch so that the user's
    // settings and defaults fill in the request.
    FcConfigSubstitute(config, request, FcMatchPattern);
    FcDefaultSubstitute(request);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, request, &result);
    FcPatternDestroy(request);
    if (!match) return false;
    FcChar8* file = nullptr;
    bool found = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr;
    if (found) {
        out->file = reinterpret_cast<const char*>(file);
        int index = 0;
        // A missing index keeps 0, the file's first face.
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) out->index = index;
        int weight = FC_WEIGHT_REGULAR;
        int slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(match, FC_SLANT, 0, &slant);
        out->bold = weight >= FC_WEIGHT_DEMIBOLD;
        out->italic = slant != FC_SLANT_ROMAN;
    }
    FcPatternDestroy(match);
    return found;
}

// Rounds a 26.6 fixed-point value up to whole pixels: 1000 (15.625 px) gives 16, and 1024 (exactly
// 16 px) also gives 16.
int ceil26dot6(FT_Pos value) {
    return static_cast<int>((value + 63) >> 6);
}

}  // namespace

struct FontFace::Loader {
    // Sizes the face and takes its metrics; on any failure the face is dropped and the fixed proportions
    // of the pixel size stand in, so that measuring never fails.
    static void finish(FontFace& face, FT_Face ftFace, float pixelSize) {
        face.pixelSize_ = pixelSize;
        // Sizing at 72 dpi makes the 26.6 char size equal the pixel size, so 14 px becomes 896; a
        // face that cannot be sized is released here and the fallback metrics apply.
        if (ftFace && FT_Set_Char_Size(ftFace, 0, static_cast<FT_F26Dot6>(std::lround(pixelSize * 64.0f)), 72,
                                       72) != 0) {
            FT_Done_Face(ftFace);
            ftFace = nullptr;
        }
        face.face_ = ftFace;
        if (ftFace) {
            const FT_Size_Metrics& metrics = ftFace->size->metrics;
            face.ascent_ = ceil26dot6(metrics.ascender);
            // FreeType's descender is negative, hence the negation; both metrics round up to whole
            // pixels.
            face.descent_ = ceil26dot6(-metrics.descender);
        } else {
            // Fallback at 20 px: ascent lround(19) = 19, descent lround(24) - 19 = 5, height 24.
            face.ascent_ = static_cast<int>(std::lround(pixelSize * 0.95f));
            face.descent_ = static_cast<int>(std::lround(pixelSize * 1.2f)) - face.ascent_;
        }
        face.height_ = face.ascent_ + face.descent_;
    }
};

std::shared_ptr<FontFace> FontFace::forPattern(const std::string& pattern, bool bold, bool italic,
                                               float pixelSize) {
    FontSystem& system = fontSystem();
    std::lock_guard<std::mutex> guard(system.mutex);
    // Lookup and creation happen under one lock, so two threads asking for the same key get the
    // same face.
    const std::string key = faceKey("pattern", pattern, bold, italic, pixelSize);
    auto found = system.faces.find(key);
    if (found != system.faces.end()) return found->second;

    std::shared_ptr<FontFace> face(new FontFace());
    FT_Face ftFace = nullptr;
    Match match;
    FT_Library library = libraryLocked(system);
    // The face is cached even when nothing matched or FreeType refused the file, so a failing
    // lookup is not retried and the font measures by proportions.
    if (library && matchPatternLocked(system, pattern, bold, italic, &match)) {
        if (FT_New_Face(library, match.file.c_str(), match.index, &ftFace) != 0) ftFace = nullptr;
    }
    if (ftFace) {
        face->file_ = match.file;
        // A style is synthesised only when it is asked for and the matched file does not already
        // provide it.
        face->emboldenSynthetic_ = bold && !match.bold;
        face->slantSynthetic_ = italic && !match.italic;
    }
    Loader::finish(*face, ftFace, pixelSize);
    system.faces.emplace(key, face);
    return face;
}

std::shared_ptr<FontFace> FontFace::forTrueTypeFile(const std::string& fileName, bool bold, bool italic,
                                                    float pixelSize) {
    FontSystem& system = fontSystem();
    std::lock_guard<std::mutex> guard(system.mutex);
    const std::string key = faceKey("bundle", fileName, bold, italic, pixelSize);
    auto found = system.faces.find(key);
    if (found != system.faces.end()) return found->second;

    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    // Bytes of a file accepted earlier are reused; the first request reads the bundle stream in 64
    // KiB chunks.
    auto known = system.bundleFiles.find(fileName);
    if (known != system.bundleFiles.end()) {
        bytes = known->second;
    } else {
        std::unique_ptr<std::istream> stream =
            Display::getInstance().getResourceAsStream(nullptr, "/" + fileName);
        if (!stream) throw IOException("TrueType font not found in the resource bundle: " + fileName);
        auto data = std::make_shared<std::vector<std::uint8_t>>();
        char buffer[65536];
        while (*stream) {
            stream->read(buffer, sizeof buffer);
            std::streamsize got = stream->gcount();
            if (got <= 0) break;
            // Checked before appending, so a file over MAX_FONT_FILE_BYTES (32 MiB) throws without
            // the buffer growing further.
            if (data->size() + static_cast<std::size_t>(got) > MAX_FONT_FILE_BYTES) {
                throw IOException("TrueType font file too large: " + fileName);
            }
            data->insert(data->end(), buffer, buffer + got);
        }
        // Reaching the end sets eof and fail, so only bad() marks a read error.
        if (stream->bad()) throw IOException("Cannot read TrueType font file: " + fileName);
        bytes = std::move(data);
    }

    FT_Library library = libraryLocked(system);
    if (!library) throw IOException("Cannot load TrueType font " + fileName + ": FreeType is unavailable");
    FT_Face ftFace = nullptr;
    // FreeType reads a memory face straight from this buffer without copying it, so the bytes must
    // outlive the face; memory_ keeps them alive.
    if (FT_New_Memory_Face(library, bytes->data(), static_cast<FT_Long>(bytes->size()), 0, &ftFace) != 0) {
        throw IOException("Not a TrueType font file: " + fileName);
    }
    // Only files that FreeType accepts are remembered; their bytes stay alive with every face made of them.
    system.bundleFiles.emplace(fileName, bytes);
    std::shared_ptr<FontFace> face(new FontFace());
    face->memory_ = bytes;
    face->file_ = "bundle:" + fileName;
    // Style flags come from the file itself: asking bold of a file without FT_STYLE_FLAG_BOLD
    // turns on synthetic emboldening.
    face->emboldenSynthetic_ = bold && (ftFace->style_flags & FT_STYLE_FLAG_BOLD) == 0;
    face->slantSynthetic_ = italic && (ftFace->style_flags & FT_STYLE_FLAG_ITALIC) == 0;
    Loader::finish(*face, ftFace, pixelSize);
    // Unlike the pattern path, a face that cannot be sized throws and is not cached; its face_ is
    // already null, so its destructor takes no lock while the mutex is held here.
    if (!face->face_) throw IOException("Cannot size TrueType font " + fileName);
    system.faces.emplace(key, face);
    return face;
}

FontFace::~FontFace() {
    // The lock is needed because FT_Done_Face works on the shared library; a fallback face has
    // nothing to release.
    if (face_) {
        std::lock_guard<std::mutex> guard(fontSystem().mutex);
        FT_Done_Face(static_cast<FT_Face>(face_));
    }
}

int FontFace::advance(char32_t c) {
    // Advances are cached per code point under the global lock, so each character is loaded from
    // FreeType once per face.
    std::lock_guard<std::mutex> guard(fontSystem().mutex);
    auto known = advances_.find(c);
    if (known != advances_.end()) return known->second;
    int width = 0;
    if (!face_) {
        // Fallback: control characters below U+0020 are zero wide and every other character is 0.6
        // of the size, 12 px at 20 px.
        width = c < 0x20 ? 0 : static_cast<int>(std::lround(pixelSize_ * 0.6f));
    } else {
        auto ftFace = static_cast<FT_Face>(face_);
        if (FT_Load_Char(ftFace, c, FT_LOAD_DEFAULT) == 0) {
            // Emboldening widens the advance, so it is applied before the advance is read.
            if (emboldenSynthetic_) FT_GlyphSlot_Embolden(ftFace->glyph);
            // Rounds 26.6 to the nearest pixel: 800 (12.5 px) gives 13.
            width = static_cast<int>((ftFace->glyph->advance.x + 32) >> 6);
        }
    }
    advances_.emplace(c, width);
    return width;
}

GlyphBitmap FontFace::glyph(char32_t c) {
    GlyphBitmap result;
    std::lock_guard<std::mutex> guard(fontSystem().mutex);
    if (!face_) {
        // A fallback face has no outlines, so the answer is an empty bitmap with only the
        // proportional advance.
        result.advance = c < 0x20 ? 0 : static_cast<int>(std::lround(pixelSize_ * 0.6f));
        return result;
    }
    auto ftFace = static_cast<FT_Face>(face_);
    if (FT_Load_Char(ftFace, c, FT_LOAD_DEFAULT) != 0) return result;
    FT_GlyphSlot slot = ftFace->glyph;
    // Oblique and embolden both act on the outline, so they must come before rendering; the
    // advance is read after both.
    if (slantSynthetic_) FT_GlyphSlot_Oblique(slot);
    if (emboldenSynthetic_) FT_GlyphSlot_Embolden(slot);
    result.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    // A failed render still answers the advance, so text layout keeps moving the pen.
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return result;
    const FT_Bitmap& bitmap = slot->bitmap;
    // Only 8-bit gray, top-down bitmaps are copied; another pixel mode or a negative pitch leaves
    // an empty bitmap with its advance.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.pitch < 0) return result;
    result.width = static_cast<int>(bitmap.width);
    result.height = static_cast<int>(bitmap.rows);
    result.left = slot->bitmap_left;
    result.top = slot->bitmap_top;
    result.coverage.resize(static_cast<std::size_t>(result.width) * result.height);
    // Copies row by row because pitch may exceed width by padding, while coverage is packed at
    // width bytes per row.
    for (int row = 0; row < result.height; ++row) {
        const unsigned char* src = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        std::copy(src, src + result.width,
                  result.coverage.begin() + static_cast<std::ptrdiff_t>(row) * result.width);
    }
    return result;
}

}  // namespace kit
