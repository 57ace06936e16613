/*
 * Draws whole labels, single pictures and single elements as base64 PNGs, sending nothing to a
 * printer. render_document compiles the document into a printer job and then reads that job back
 * with the TSPL or ZPL reader, so the picture shows what the job says and not what the document
 * meant. preview_image and render_elements write no job and ask the layout and printer code for
 * the dots directly. An error at any step ends the command without a partial answer.
 */
#include "commands/render_commands.h"

#include <fmt/format.h>

#include <algorithm>

#include "commands/args.h"
#include "printer/element_dots.h"
#include "printer/job_writer.h"
#include "label/document.h"
#include "layout/picture.h"
#include "raster/png.h"
#include "printer/tspl/reader.h"
#include "printer/zpl/reader.h"
#include "util/base64.h"

namespace tarvik::commands {

namespace {

// Diagnostics keep the order the reader gave them, and a clean job gives an empty array, not null.
Json diagnostics_json(const std::vector<tspl::Diagnostic>& diagnostics) {
  Json out = Json::array();
  for (const auto& d : diagnostics) {
    Json entry = Json::object();
    entry["line"] = d.line;
    entry["message"] = d.message;
    out.push_back(std::move(entry));
  }
  return out;
}

Json left_out_json(const std::vector<layout::LeftOutElement>& left_out) {
  Json out = Json::array();
  for (const auto& element : left_out) {
    Json entry = Json::object();
    entry["id"] = element.id;
    entry["message"] = element.message;
    out.push_back(std::move(entry));
  }
  return out;
}

// The same answer for a ZPL job; its diagnostics name byte positions, not lines.
CommandResult zpl_rendering(const std::string& job, const layout::CompileNotes& notes) {
  auto rendered = zpl::render_zpl_job(job);
  // Checked before front(), which is undefined on an empty list; more than one label is refused
  // too, since the answer has room for one picture.
  if (rendered.labels.size() != 1) return fail("The label could not be rendered");
  const auto& label = rendered.labels.front();
  std::string png = raster::encode_png(label.image);
  if (png.empty()) return fail("The label could not be rendered");
  Json diagnostics = Json::array();
  for (const auto& d : rendered.diagnostics) {
    Json entry = Json::object();
    // ZPL diagnostics have no line, so 0 fills the field to keep the entry's shape the same as for
    // TSPL, and the position moves into the text: position 12 with message "bad" gives "byte 12:
    // bad".
    entry["line"] = 0;
    entry["message"] = fmt::format("byte {}: {}", d.position, d.message);
    diagnostics.push_back(std::move(entry));
  }
  Json out = Json::object();
  out["png"] = base64_encode(png);
  out["width"] = label.image.width;
  out["height"] = label.image.height;
  // The count travels as a number beside one picture; the image is not repeated for each copy.
  out["copies"] = label.copies;
  out["diagnostics"] = std::move(diagnostics);
  // These three come from compiling the document, while the diagnostics come from reading the
  // finished job, so both sources are needed for a full answer.
  out["missingCharacters"] = notes.missing_characters;
  out["missingFonts"] = notes.missing_fonts;
  out["leftOut"] = left_out_json(notes.left_out);
  return out;
}

struct RenderDocumentArgs {
  label::LabelDocument document;
  // Left empty when the caller sends no options, and handed on that way, so write_label_job can
  // tell "none given" from given ones.
  std::optional<label::PrintOptions> options;
  label::PrinterModel printer = label::default_printer;
};

const ArgTable<RenderDocumentArgs> render_document_args = {
    arg::required("document", &RenderDocumentArgs::document, label::read_label_document),
    arg::optional("options", &RenderDocumentArgs::options, label::read_print_options),
    arg::optional("printer", &RenderDocumentArgs::printer, label::read_printer_model),
};

// An element of whatever kind is read here; preview_image itself turns away those that are not
// images.
struct PreviewImageArgs {
  label::LabelElement element;
};

const ArgTable<PreviewImageArgs> preview_image_args = {
    arg::required("element", &PreviewImageArgs::element, label::read_label_element),
};

struct RenderElementsArgs {
  label::LabelDocument document;
  label::PrinterModel printer = label::default_printer;
};

const ArgTable<RenderElementsArgs> render_elements_args = {
    arg::required("document", &RenderElementsArgs::document, label::read_label_document),
    arg::optional("printer", &RenderElementsArgs::printer, label::read_printer_model),
};

}  // namespace

CommandResult render_document(const Json& args, platform::Platform& platform) {
  auto a = read_args("render_document", args, render_document_args);
  if (!a) return std::move(a).take_error();

  layout::CompileNotes notes;
  // Fills notes as it compiles, so this must run before either branch below reads them. The text
  // drawer is the shared one, as in render_elements.
  auto job = printer::write_label_job(a->printer, a->document, a->options, layout::shared_text_drawer(platform.fonts),
                                      &notes, &platform.svg);
  if (!job) return std::move(job).take_error();
  // The job is written in the model's own language, so it must be read back by the matching
  // reader. The TSPL reader is also given the model's dots per mm; the ZPL one is called with the
  // job alone.
  if (a->printer.language == label::PrinterLanguage::zpl) return zpl_rendering(*job, notes);
  auto rendered = tspl::render_tspl_job(*job, a->printer.dots_per_mm);
  // A compiled job prints exactly one label; anything else is a fault here.
  if (rendered.labels.size() != 1) return fail("The label could not be rendered");
  const auto& label = rendered.labels.front();
  std::string png = raster::encode_png(label.image);
  if (png.empty()) return fail("The label could not be rendered");

  Json out = Json::object();
  out["png"] = base64_encode(png);
  out["width"] = label.image.width;
  out["height"] = label.image.height;
  out["copies"] = label.copies;
  out["diagnostics"] = diagnostics_json(rendered.diagnostics);
  out["missingCharacters"] = notes.missing_characters;
  out["missingFonts"] = notes.missing_fonts;
  out["leftOut"] = left_out_json(notes.left_out);
  return out;
}

CommandResult preview_image(const Json& args, platform::Platform& platform) {
  auto a = read_args("preview_image", args, preview_image_args);
  if (!a) return std::move(a).take_error();
  // get_if gives null when the variant holds another kind of element, which becomes an error
  // instead of an exception.
  const auto* image = std::get_if<label::ImageElement>(&a->element);
  if (!image) return fail("The element is not an image.");

  // This command takes no printer argument, so the default model's resolution sets the picture's
  // size in dots.
  const std::uint32_t per_mm = label::default_printer.dots_per_mm;
  const std::int64_t width = layout::dots(image->width, per_mm), height = layout::dots(image->height, per_mm);
  // Tested after the conversion to dots, so a size that comes out as no dots at all is refused
  // along with zero and negative ones.
  if (width <= 0 || height <= 0) return fail("The image has no size.");
  // The rectangle covers the full width and height, so the whole picture is drawn and not a part
  // of it.
  auto dots = layout::image_dots(*image, width, height, layout::BlockRect{0, width, 0, height}, &platform.svg);
  if (!dots) return std::move(dots).take_error();
  std::string png = raster::encode_png(**dots);
  if (png.empty()) return fail("The picture could not be shown");

  Json out = Json::object();
  out["png"] = base64_encode(png);
  out["width"] = width;
  out["height"] = height;
  return out;
}

CommandResult render_elements(const Json& args, platform::Platform& platform) {
  auto a = read_args("render_elements", args, render_elements_args);
  if (!a) return std::move(a).take_error();
  const label::PrinterModel& printer = a->printer;
  // Asked once before any drawing, so a printer that cannot be written for is an error even when
  // the document has no elements.
  if (auto writable = printer::can_write_for(printer); !writable) return std::move(writable).take_error();
  // The label's longer side: ink beyond it is cut by the label wherever the element stands.
  const int reach = printer::element_reach(a->document.size, printer);

  auto& text = layout::shared_text_drawer(platform.fonts);
  Json elements = Json::array();
  for (const auto& element : a->document.elements) {
    auto made = printer::element_dots(element, reach, printer, text, &platform.svg);
    // One element that fails this way fails the whole command, and the entries already built are
    // dropped. An element that is merely left off still gets its entry, with the reason in
    // "leftOut".
    if (!made) return std::move(made).take_error();
    const auto& drawn = *made;
    Json entry = Json::object();
    // Each kind of element in the variant carries its own id, so a visit reads it without naming
    // the kinds.
    entry["id"] = std::visit([](const auto& e) { return e.id; }, element);
    entry["left"] = drawn.left;
    entry["top"] = drawn.top;
    entry["width"] = drawn.ink.width;
    entry["height"] = drawn.ink.height;
    // An element without ink skips the encoder, where an empty PNG would count as a failure, and
    // its entry goes out without "png".
    if (drawn.ink.width > 0) {
      // Asks for clear paper, unlike the other encode calls here, which take the default.
      std::string png = raster::encode_png(drawn.ink, raster::Paper::clear);
      if (png.empty()) return fail("The label could not be rendered");
      entry["png"] = base64_encode(png);
    }
    entry["missingCharacters"] = drawn.missing_characters;
    if (drawn.left_out) entry["leftOut"] = *drawn.left_out;
    elements.push_back(std::move(entry));
  }
  Json out = Json::object();
  // Lets the caller turn the dots above into millimetres: at 8 dots per mm, a left of 40 is 5 mm.
  out["dotsPerMm"] = printer.dots_per_mm;
  out["elements"] = std::move(elements);
  return out;
}

// Matches exact names, the same ones the handlers pass to read_args. A new drawing command has to
// be added here, or it answers false.
bool is_drawing_command(std::string_view name) {
  return name == "render_elements" || name == "render_document" || name == "preview_image";
}

}  // namespace tarvik::commands
