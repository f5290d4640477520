#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/pilrc/parser.h"

namespace kora::pilrc {

struct FormHeader {
    uint16_t id = 0;
    Rectangle bounds;
    bool modal = false;
    // Frame width of a form without MODAL: NOFRAME 0, FRAME 1, BOLDFRAME 2.
    int frame_width = 1;
    bool usable = true;
    bool save_behind = true;
    uint16_t help_id = 0;
    uint16_t default_button_id = 0;
    uint16_t menu_id = 0;
};

struct Button {
    uint16_t id = 0;
    Rectangle bounds;
    bool usable = true;
    bool enabled = true;
    bool left_anchor = true;
    // NOFRAME 0, FRAME 1, BOLDFRAME 2, RECTFRAME 3.
    int frame = 1;
    int font = 0;
    std::string label;
};

// Lays out a tFRM resource: the 68-byte form header, the object list, then
// each object with its text, every object and text on an even offset.
class FormBuilder {
  public:
    void AddTitle(std::string text);
    void AddButton(const Button& button);
    std::string Finish(const FormHeader& header) const;

  private:
    struct Object {
        uint8_t kind;
        std::string body;  // structure and text, padded to even
    };
    std::vector<Object> objects_;
};

}  // namespace kora::pilrc
