/*
 * Serialises a resource file one entry at a time. Each public ResourceWriter method builds its
 * entry (type byte, id string, body) in a separate ByteWriter through beginEntry, and commit
 * appends it to body_ and counts it; bytes() and writeTo later put a two-byte entry count in front
 * of body_. A header entry stores major_ and minor_, and later image, font and theme bodies are
 * laid out under that version by the static writers. Version 0.0 selects the unversioned layouts,
 * and higher minor numbers add fields. Sizes too large for the format's signed count and length
 * fields throw std::invalid_argument before anything is committed.
 */
#include "tools/ResourceWriter.h"

#include <fstream>
#include <stdexcept>

namespace restool {

namespace {

// Merges several lambdas into one visitor for std::visit; each lambda's operator() becomes one
// overload, and the variant's active alternative picks which one runs.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
// Deduction guide so that Overloaded{lambda, lambda, ...} deduces its base classes from the
// lambdas without naming their types.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Lengths are stored as signed 32-bit ints, so anything above 0x7FFFFFFF throws instead of
// wrapping negative; a size of exactly 2^31 bytes is refused.
std::int32_t checkedLength(std::size_t n) {
    if (n > 0x7FFFFFFF) throw std::invalid_argument("Block too large for the resource format");
    return static_cast<std::int32_t>(n);
}

// A block is a four-byte length followed by the raw bytes; empty data writes only a length of 0.
void writeBlock(ByteWriter& out, const Bytes& data) {
    out.writeInt(checkedLength(data.size()));
    out.writeBytes(data);
}

// Writes the variant count, then every (density, length) pair, then all payloads back to back. Two
// variants of 10 and 20 bytes take 4 + 2 * 8 + 30 = 50 bytes.
void writeMulti(ByteWriter& out, const MultiImageRecord& record) {
    out.writeInt(checkedLength(record.variants.size()));
    for (const auto& v : record.variants) {
        out.writeInt(v.density);
        out.writeInt(checkedLength(v.data.size()));
    }
    for (const auto& v : record.variants) out.writeBytes(v.data);
}

void writeTimeline(ByteWriter& out, const TimelineRecord& record) {
    out.writeInt(record.duration);
    out.writeInt(record.width);
    out.writeInt(record.height);
    // The element count goes into a two-byte field, so at most 0x7FFF elements are accepted.
    if (record.elements.size() > 0x7FFF) throw std::invalid_argument("Too many timeline elements");
    out.writeShort(static_cast<int>(record.elements.size()));
    for (const auto& e : record.elements) {
        out.writeUTF(e.imageId);
        out.writeInt(e.start);
        out.writeInt(e.length);
        out.writeInt(e.x);
        out.writeInt(e.y);
        out.writeInt(e.frameDelay);
        // The frame size is written only when frameDelay is 0 or more; an element with frameDelay
        // -1 omits both fields.
        if (e.frameDelay > -1) {
            out.writeInt(e.frameWidth);
            out.writeInt(e.frameHeight);
        }
        // Each motion is a presence flag, then its two ints only when present.
        for (const auto* m : {&e.motionX, &e.motionY}) {
            out.writeBoolean(m->has_value());
            if (*m) {
                out.writeInt((*m)->first);
                out.writeInt((*m)->second);
            }
        }
        // Each of these four optionals is a presence flag followed by all its values, with no
        // count written before them.
        for (const auto* m : {&e.width, &e.height, &e.opacity, &e.orientation}) {
            out.writeBoolean(m->has_value());
            if (*m) {
                for (std::int32_t v : **m) out.writeInt(v);
            }
        }
    }
}

// Offsets and widths are written as one shared count, so their sizes must match and must fit in a
// two-byte field.
void writeGlyphCount(ByteWriter& out, const GlyphTable& glyphs) {
    if (glyphs.offsets.size() != glyphs.widths.size() || glyphs.offsets.size() > 0x7FFF) {
        throw std::invalid_argument("Glyph offsets and widths must pair up");
    }
    out.writeShort(static_cast<int>(glyphs.offsets.size()));
}

// The id count takes a single byte, so 127 (the largest signed byte) is the limit.
void writeIdList(ByteWriter& out, const std::vector<std::string>& ids) {
    if (ids.size() > 127) throw std::invalid_argument("Too many images in an image border");
    out.writeByte(static_cast<int>(ids.size()));
    for (const auto& id : ids) out.writeUTF(id);
}

}  // namespace

// The file's count field holds at most 0x7FFF. The check runs before any bytes are built, so the
// 32768th entry throws and the 32767 already committed stay intact. Every entry starts with its
// type byte and its id.
ByteWriter ResourceWriter::beginEntry(int type, const std::string& id) const {
    if (entries_ == 0x7FFF) throw std::invalid_argument("Too many entries for the resource format");
    ByteWriter entry;
    entry.writeByte(type);
    entry.writeUTF(id);
    return entry;
}

// Entries are built apart and appended whole, so a refused record leaves the file as it was.
void ResourceWriter::commit(const ByteWriter& entry) {
    body_.writeBytes(entry.bytes());
    // The count is raised only after the entry's bytes are appended, so entries_ always matches
    // what body_ holds.
    ++entries_;
}

ResourceWriter& ResourceWriter::header(int major, int minor, const std::vector<std::string>& metaData,
                                       const std::string& id) {
    ByteWriter e = beginEntry(ENTRY_HEADER, id);
    // The value is 6 plus 2 per metadata string: three strings give 12, none gives 6.
    e.writeShort(6 + 2 * static_cast<int>(metaData.size()));
    e.writeShort(major);
    e.writeShort(minor);
    e.writeShort(static_cast<int>(metaData.size()));
    for (const auto& m : metaData) e.writeUTF(m);
    // The version is stored before commit and governs only the records written after this header.
    // A 0.0 header keeps the unversioned layouts in force.
    major_ = major;
    minor_ = minor;
    commit(e);
    return *this;
}

// A password entry is only its type byte and id.
ResourceWriter& ResourceWriter::password(const std::string& id) {
    ByteWriter e = beginEntry(ENTRY_PASSWORD, id);
    commit(e);
    return *this;
}

// The entry type is not checked here. The body follows whatever version the last header set.
ResourceWriter& ResourceWriter::image(const std::string& id, const ImageRecord& record, int entryType) {
    ByteWriter e = beginEntry(entryType, id);
    writeImageRecord(e, record, major_, minor_);
    commit(e);
    return *this;
}

ResourceWriter& ResourceWriter::indexedImage(const std::string& id, const IndexedImageRecord& record) {
    ByteWriter e = beginEntry(ENTRY_LEGACY_INDEXED_IMAGE, id);
    writeIndexedImage(e, record);
    commit(e);
    return *this;
}

ResourceWriter& ResourceWriter::font(const std::string& id, const FontRecord& record, int entryType) {
    ByteWriter e = beginEntry(entryType, id);
    // The palette-strip layout is chosen only for ENTRY_LEGACY_INDEXED_FONT; every other type code
    // uses image record strips.
    writeFontRecord(e, record, major_, minor_, entryType == ENTRY_LEGACY_INDEXED_FONT);
    commit(e);
    return *this;
}

ResourceWriter& ResourceWriter::data(const std::string& id, const Bytes& bytes, int entryType) {
    ByteWriter e = beginEntry(entryType, id);
    writeBlock(e, bytes);
    commit(e);
    return *this;
}

ResourceWriter& ResourceWriter::l10n(const std::string& id, const L10NRecord& record) {
    // Both counts are stored as two-byte fields, so they are checked before the entry is started.
    if (record.keys.size() > 0x7FFF || record.languages.size() > 0x7FFF) {
        throw std::invalid_argument("Too many localisation keys or languages");
    }
    ByteWriter e = beginEntry(ENTRY_L10N, id);
    e.writeShort(static_cast<int>(record.keys.size()));
    e.writeShort(static_cast<int>(record.languages.size()));
    for (const auto& k : record.keys) e.writeUTF(k);
    for (const auto& [language, values] : record.languages) {
        // Values pair with keys by position, so each language must hold exactly as many values as
        // there are keys.
        if (values.size() != record.keys.size())
            throw std::invalid_argument("Every language needs a value per key");
        e.writeUTF(language);
        for (const auto& v : values) e.writeUTF(v);
    }
    commit(e);
    return *this;
}

ResourceWriter& ResourceWriter::theme(const std::string& id, const ThemeRecord& record, int entryType) {
    ByteWriter e = beginEntry(entryType, id);
    // Any type code other than ENTRY_LEGACY_THEME, ENTRY_THEME included, selects the newer theme
    // layout.
    writeThemeRecord(e, record, major_, minor_, entryType != ENTRY_LEGACY_THEME);
    commit(e);
    return *this;
}

// The body is copied unchecked after the type and id, so the entry need not match any record
// layout.
ResourceWriter& ResourceWriter::raw(int entryType, const std::string& id, const Bytes& body) {
    ByteWriter e = beginEntry(entryType, id);
    e.writeBytes(body);
    commit(e);
    return *this;
}

std::vector<std::uint8_t> ResourceWriter::bytes() const {
    ByteWriter out;
    // Two extra bytes are reserved for the entry count that precedes the body.
    out.reserve(body_.size() + 2);
    out.writeShort(entries_);
    out.writeBytes(body_.bytes());
    return out.take();
}

void ResourceWriter::writeTo(const std::filesystem::path& path) const {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // The count is split high byte first: 300 entries give 0x01 then 0x2C. Since beginEntry caps
    // entries_ at 0x7FFF, the value always fits in two bytes.
    std::uint8_t count[2] = {static_cast<std::uint8_t>(entries_ >> 8), static_cast<std::uint8_t>(entries_)};
    file.write(reinterpret_cast<const char*>(count), 2);
    file.write(reinterpret_cast<const char*>(body_.bytes().data()),
               static_cast<std::streamsize>(body_.size()));
    // A failed open or write leaves the stream in a failed state that flush does not clear, so
    // this one check reports a failure in any of the three steps.
    if (!file.flush()) throw std::runtime_error("Cannot write " + path.string());
}

void ResourceWriter::writeIndexedImage(ByteWriter& out, const IndexedImageRecord& record) {
    // A palette of 1 to 256 colours is accepted. The count byte cannot hold 256, so 0 stands for a
    // full palette: 16 colours write 16, and 256 colours write 0.
    if (record.palette.empty() || record.palette.size() > 256) {
        throw std::invalid_argument("A palette holds 1 to 256 colours");
    }
    out.writeByte(record.palette.size() == 256 ? 0 : static_cast<int>(record.palette.size()));
    // Colours are four-byte ints, width and height are shorts, and the pixel bytes follow with no
    // length in front of them.
    for (std::int32_t c : record.palette) out.writeInt(c);
    out.writeShort(record.width);
    out.writeShort(record.height);
    out.writeBytes(record.pixels);
}

void ResourceWriter::writeImageRecord(ByteWriter& out, const ImageRecord& record, int major, int minor) {
    // Version 0.0 files hold only encoded images, written as a bare block with no kind byte in
    // front.
    if (major == 0 && minor == 0) {
        const auto* encoded = std::get_if<EncodedImageRecord>(&record);
        if (!encoded) throw std::invalid_argument("Unversioned files hold encoded images only");
        writeBlock(out, encoded->data);
        return;
    }
    // In versioned files each record starts with one byte. That byte is the caller's kind for
    // encoded images, or a fixed marker for each of the other alternatives.
    std::visit(Overloaded{
                   [&](const EncodedImageRecord& r) {
                       out.writeByte(r.kind);
                       writeBlock(out, r.data);
                       // From minor version 4 on, an encoded image also carries its width, height
                       // and opacity, and a record without a size throws.
                       if (minor > 3) {
                           if (!r.size)
                               throw std::invalid_argument("Minor version 4 and later store the image size");
                           out.writeInt(r.size->width);
                           out.writeInt(r.size->height);
                           out.writeBoolean(r.size->opaque);
                       }
                   },
                   [&](const IndexedImageRecord& r) {
                       out.writeByte(0xF3);
                       writeIndexedImage(out, r);
                   },
                   [&](const MultiImageRecord& r) {
                       out.writeByte(0xF6);
                       writeMulti(out, r);
                   },
                   [&](const SvgImageRecord& r) {
                       out.writeByte(0xF5);
                       writeBlock(out, r.svg);
                       out.writeUTF(r.baseUrl);
                       out.writeBoolean(r.animated);
                       out.writeFloat(r.ratioX);
                       out.writeFloat(r.ratioY);
                       writeBlock(out, r.fallback);
                   },
                   [&](const SvgMultiImageRecord& r) {
                       out.writeByte(0xF7);
                       writeBlock(out, r.svg);
                       out.writeUTF(r.baseUrl);
                       out.writeBoolean(r.animated);
                       writeMulti(out, r.fallback);
                   },
                   [&](const TimelineRecord& r) {
                       out.writeByte(0xEF);
                       writeTimeline(out, r);
                   },
               },
               record);
}

void ResourceWriter::writeFontRecord(ByteWriter& out, const FontRecord& record, int major, int minor,
                                     bool packed) {
    // Here "versioned" means any version other than 0.0.
    bool versioned = major != 0 || minor != 0;
    // The older font layout is allowed only in 0.0 files. Its strip must be an indexed image when
    // packed, and an image record otherwise.
    if (const auto* older = std::get_if<UnversionedFontRecord>(&record)) {
        if (versioned) throw std::invalid_argument("Versioned files store versioned font records");
        if (packed) {
            const auto* strip = std::get_if<IndexedImageRecord>(&older->strip);
            if (!strip) throw std::invalid_argument("An indexed font entry needs a palette strip");
            writeIndexedImage(out, *strip);
        } else {
            const auto* strip = std::get_if<ImageRecord>(&older->strip);
            if (!strip) throw std::invalid_argument("A font entry needs an image record strip");
            // Because this branch runs only under 0.0, writeImageRecord accepts only an encoded
            // image as the strip.
            writeImageRecord(out, *strip, major, minor);
        }
        writeGlyphCount(out, older->glyphs);
        // The unversioned layout interleaves each glyph's two-byte offset with its one-byte width.
        for (std::size_t i = 0; i < older->glyphs.offsets.size(); ++i) {
            out.writeShort(older->glyphs.offsets[i]);
            out.writeByte(older->glyphs.widths[i]);
        }
        out.writeUTF(older->glyphs.charset);
        return;
    }
    const auto& r = std::get<VersionedFontRecord>(record);
    // Versioned font records throw in 0.0 files, just as unversioned ones throw in versioned
    // files.
    if (!versioned) throw std::invalid_argument("Unversioned files store bitmap font records only");
    out.writeByte(r.fallback);
    out.writeBoolean(r.trueType);
    out.writeBoolean(r.lookup.has_value());
    if (r.lookup) out.writeUTF(*r.lookup);
    out.writeBoolean(r.bitmap.has_value());
    if (r.bitmap) {
        writeImageRecord(out, r.bitmap->strip, major, minor);
        writeGlyphCount(out, r.bitmap->glyphs);
        // Unlike the older layout, every offset comes first, then every width.
        for (std::int16_t o : r.bitmap->glyphs.offsets) out.writeShort(o);
        for (std::int8_t w : r.bitmap->glyphs.widths) out.writeByte(w);
        out.writeUTF(r.bitmap->glyphs.charset);
        out.writeByte(r.bitmap->renderingHint);
    }
}

void ResourceWriter::writeBorderRecord(ByteWriter& out, const BorderRecord& record, bool versioned,
                                       bool newer) {
    // A versioned file stores the current two-byte code, while an unversioned file stores the
    // one-byte older code. A negative older code means the border has no unversioned form, so it
    // throws there.
    auto code = [&](int older, int current) {
        if (versioned) {
            out.writeShort(current);
        } else {
            if (older < 0) throw std::invalid_argument("This border has no form in unversioned files");
            out.writeByte(older);
        }
    };
    std::visit(Overloaded{
                   [&](const EmptyBorder&) { code(0, 0xFF01); },
                   [&](const LineBorder& b) {
                       code(1, 0xFF02);
                       // The flag is true when no colour is given. The colour int follows the size
                       // bytes only when present.
                       out.writeBoolean(!b.color);
                       out.writeByte(b.thickness);
                       if (b.color) out.writeInt(*b.color);
                   },
                   [&](const RoundBorder& b) {
                       code(2, 0xFF03);
                       out.writeBoolean(!b.color);
                       out.writeByte(b.arcWidth);
                       out.writeByte(b.arcHeight);
                       if (b.color) out.writeInt(*b.color);
                   },
                   [&](const EtchedBorder& b) {
                       // The raised flag selects code 5 or 4 (versioned 0xFF05 or 0xFF04).
                       code(b.raised ? 5 : 4, b.raised ? 0xFF05 : 0xFF04);
                       out.writeBoolean(!b.colors);
                       if (b.colors) {
                           for (std::int32_t c : *b.colors) out.writeInt(c);
                       }
                   },
                   [&](const BevelBorder& b) {
                       // The two forms number raised and lowered the other way round.
                       code(b.raised ? 6 : 7, b.raised ? 0xFF07 : 0xFF06);
                       out.writeBoolean(!b.colors);
                       if (b.colors) {
                           for (std::int32_t c : *b.colors) out.writeInt(c);
                       }
                   },
                   [&](const ImageListBorder& b) {
                       // The older code is 19 or 8 depending on olderCode19. Both map to 0xFF08 in
                       // versioned files.
                       code(b.olderCode19 ? 19 : 8, 0xFF08);
                       writeIdList(out, b.ids);
                       // Only unversioned legacy themes carry this extra false flag after the id
                       // list.
                       if (!versioned && !newer) out.writeBoolean(false);
                   },
                   [&](const HorizontalImageBorder& b) {
                       // These three image borders exist only in versioned files. The ids here are
                       // written without a count.
                       code(-1, 0xFF09);
                       for (const auto& id : b.ids) out.writeUTF(id);
                   },
                   [&](const VerticalImageBorder& b) {
                       code(-1, 0xFF10);
                       for (const auto& id : b.ids) out.writeUTF(id);
                   },
                   [&](const ScaledImageBorder& b) {
                       code(-1, 0xFF11);
                       writeIdList(out, b.ids);
                   },
                   [&](const RawBorderCode& b) { code(b.code, b.code); },
               },
               record);
}

void ResourceWriter::writeThemeRecord(ByteWriter& out, const ThemeRecord& record, int major, int minor,
                                      bool newer) {
    bool versioned = major != 0 || minor != 0;
    // The property count is a two-byte field, hence the 0x7FFF limit.
    if (record.properties.size() > 0x7FFF) throw std::invalid_argument("Too many theme properties");
    out.writeShort(static_cast<int>(record.properties.size()));
    // Each property is its key, then a value laid out by whichever alternative the variant holds.
    // Signed and unsigned bytes both take one byte.
    for (const auto& [key, value] : record.properties) {
        out.writeUTF(key);
        std::visit(Overloaded{
                       [&](const std::string& text) { out.writeUTF(text); },
                       [&](std::int32_t v) { out.writeInt(v); },
                       [&](std::int16_t v) { out.writeShort(v); },
                       [&](std::uint8_t v) { out.writeByte(v); },
                       [&](const std::array<std::uint8_t, 4>& v) {
                           for (auto b : v) out.writeByte(b);
                       },
                       [&](const std::array<std::int8_t, 4>& v) {
                           for (auto b : v) out.writeByte(b);
                       },
                       [&](const BorderProperty& b) {
                           writeBorderRecord(out, b.border, versioned, newer);
                           // Pressed and focused borders appear only in unversioned newer themes.
                           // They are written with the unversioned codes and the newer flag set.
                           if (!versioned && newer) {
                               out.writeBoolean(b.pressed.has_value());
                               if (b.pressed) writeBorderRecord(out, *b.pressed, false, true);
                               out.writeBoolean(b.focused.has_value());
                               if (b.focused) writeBorderRecord(out, *b.focused, false, true);
                           }
                       },
                       [&](const FontProperty& f) {
                           // When a font id is present, only the flag and the id are written. The
                           // early return skips face, style, size and the TrueType block.
                           out.writeBoolean(f.id.has_value());
                           if (f.id) {
                               out.writeUTF(*f.id);
                               return;
                           }
                           out.writeByte(f.face);
                           out.writeByte(f.style);
                           out.writeByte(f.size);
                           // The TrueType block exists only from minor version 5 on.
                           if (minor > 4) {
                               out.writeBoolean(f.trueType.has_value());
                               if (f.trueType) {
                                   out.writeUTF(f.trueType->fileName);
                                   out.writeUTF(f.trueType->fontName);
                                   out.writeInt(f.trueType->sizeSetting);
                                   out.writeFloat(f.trueType->size);
                               }
                           }
                       },
                       [&](const BackgroundProperty& b) {
                           // The type byte decides which fields follow. A type not listed below
                           // writes only that byte.
                           out.writeByte(b.type);
                           switch (b.type) {
                               case 0xF1:
                               case 0xF4:
                                   out.writeUTF(b.imageId);
                                   break;
                               case 0xF2:
                               case 0xF3:
                               case 0xF5:
                                   out.writeUTF(b.imageId);
                                   out.writeByte(b.align);
                                   break;
                               case 0xF6:
                               case 0xF7:
                                   out.writeInt(b.startColor);
                                   out.writeInt(b.endColor);
                                   break;
                               case 0xF8:
                                   out.writeInt(b.startColor);
                                   out.writeInt(b.endColor);
                                   out.writeFloat(b.relativeX);
                                   out.writeFloat(b.relativeY);
                                   // relativeSize is written only from minor version 2 on, the
                                   // same cut-off as the gradient below.
                                   if (minor > 1) out.writeFloat(b.relativeSize);
                                   break;
                               default:
                                   break;
                           }
                       },
                       [&](bool v) { out.writeBoolean(v); },
                       [&](std::int8_t v) { out.writeByte(v); },
                       [&](const GradientProperty& g) {
                           out.writeInt(g.startColor);
                           out.writeInt(g.endColor);
                           out.writeFloat(g.relativeX);
                           out.writeFloat(g.relativeY);
                           // This is the same condition as minor > 1 above, so gradients and
                           // gradient backgrounds gain relativeSize together.
                           if (minor >= 2) out.writeFloat(g.relativeSize);
                       },
                   },
                   value);
    }
}

}  // namespace restool
