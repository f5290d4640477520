/*
 * Serializes a form resource. Each Add call turns one object into a padded body. Finish then
 * writes the fixed header, a table with one kind-and-offset entry per object, and the bodies in
 * the order they were added. Pointers and fields the OS fills in are written as zeros. Finish is
 * const, so it can run after any number of Add calls.
 */
#include "tools/pilrc/form_builder.h"

#include "tools/common/byte_writer.h"

namespace kora::pilrc {

namespace {

constexpr uint8_t kControlObject = 1;
constexpr uint8_t kTitleObject = 9;
constexpr size_t kFormHeaderSize = 68;
// Each object-list entry is a kind byte, a zero byte and a 32-bit offset from the start of the
// resource.
constexpr size_t kObjectEntrySize = 6;

void AppendRectangle(tools::ByteWriter& out, const Rectangle& r) {
    out.AppendU16(static_cast<uint32_t>(r.left));
    out.AppendU16(static_cast<uint32_t>(r.top));
    out.AppendU16(static_cast<uint32_t>(r.width));
    out.AppendU16(static_cast<uint32_t>(r.height));
}

}  // namespace

void FormBuilder::AddTitle(std::string text) {
    tools::ByteWriter out;
    out.AppendZeros(8);  // the title's rectangle is left for the OS to fill
    out.AppendU32(0);    // text pointer
    out.AppendCString(text);
    out.PadToEven();
    objects_.push_back({kTitleObject, out.Take()});
}

void FormBuilder::AddButton(const Button& button) {
    tools::ByteWriter out;
    out.AppendU16(button.id);
    AppendRectangle(out, button.bounds);
    out.AppendU32(0);  // text pointer
    uint32_t attributes = 0;
    if (button.usable) attributes |= 0x8000;
    if (button.enabled) attributes |= 0x4000;
    if (button.left_anchor) attributes |= 0x0800;
    // The frame style takes bits 8 to 10; only its low three bits are kept.
    attributes |= static_cast<uint32_t>(button.frame & 7) << 8;
    out.AppendU16(attributes);
    out.AppendU8(0);  // style: push button
    out.AppendU8(static_cast<uint32_t>(button.font));
    out.AppendU8(0);  // group
    out.AppendU8(0);
    out.AppendCString(button.label);
    out.PadToEven();
    objects_.push_back({kControlObject, out.Take()});
}

std::string FormBuilder::Finish(const FormHeader& header) const {
    tools::ByteWriter out;
    out.AppendZeros(8);                       // display width, height and address
    uint32_t window_flags = 0x1000 | 0x0200;  // focusable, dialog
    if (header.modal) window_flags |= 0x2000;
    out.AppendU16(window_flags);
    AppendRectangle(out, header.bounds);
    out.AppendZeros(8 + 4);  // clipping bounds, bitmap pointer
    // A modal form always gets rounded corners and a double frame.
    out.AppendU16(header.modal ? 0x0302 : static_cast<uint32_t>(header.frame_width & 3));
    out.AppendZeros(4 + 4);  // draw state, next window
    out.AppendU16(header.id);
    uint32_t attributes = 0;
    if (header.usable) attributes |= 0x8000;
    if (header.save_behind) attributes |= 0x0800;
    out.AppendU16(attributes);
    out.AppendZeros(2 + 4 + 4 + 2);  // reserved, bits behind, handler, focus
    out.AppendU16(header.default_button_id);
    out.AppendU16(header.help_id);
    out.AppendU16(header.menu_id);
    out.AppendU16(static_cast<uint32_t>(objects_.size()));
    out.AppendU32(0);  // objects pointer

    // Bodies start after the header and the whole table. With two objects, the first body sits at
    // 68 + 2 * 6 = 80 and the second at 80 plus the size of the first body. That size is even
    // because every body is padded.
    size_t offset = kFormHeaderSize + kObjectEntrySize * objects_.size();
    for (const Object& object : objects_) {
        out.AppendU8(object.kind);
        out.AppendU8(0);
        out.AppendU32(static_cast<uint32_t>(offset));
        offset += object.body.size();
    }
    for (const Object& object : objects_) out.AppendBytes(object.body);
    return out.Take();
}

}  // namespace kora::pilrc
