#include "commands/render_commands.h"

#include "commands/args.h"
#include "printer/tspl/compiler.h"
#include "printer/tspl/document.h"
#include "printer/tspl/render/png.h"
#include "printer/tspl/render/renderer.h"
#include "util/base64.h"

namespace tarvik::commands {

namespace {

Json diagnostics_json(const std::vector<tspl::render::Diagnostic>& diagnostics) {
  Json out = Json::array();
  for (const auto& d : diagnostics) {
    Json entry = Json::object();
    entry["line"] = d.line;
    entry["message"] = d.message;
    out.push_back(std::move(entry));
  }
  return out;
}

}  // namespace

CommandResult render_document(const Json& args, platform::Platform& platform) {
  Args a("render_document", args);
  auto document = a.required("document", tspl::read_label_document);
  if (!document) return std::move(document).take_error();
  auto options = a.optional("options", tspl::read_print_options);
  if (!options) return std::move(options).take_error();

  tspl::CompileNotes notes;
  auto job = tspl::compile_tspl_job(*document, *options, tspl::shared_text_drawer(platform.fonts), &notes);
  auto rendered = tspl::render::render_tspl_job(job);
  // A compiled job prints exactly one label; anything else is a fault here.
  if (rendered.labels.size() != 1) return fail("The label could not be rendered");
  const auto& label = rendered.labels.front();
  std::string png = tspl::render::encode_png(label.image);
  if (png.empty()) return fail("The label could not be rendered");

  Json out = Json::object();
  out["png"] = base64_encode(png);
  out["width"] = label.image.width;
  out["height"] = label.image.height;
  out["copies"] = label.copies;
  out["diagnostics"] = diagnostics_json(rendered.diagnostics);
  out["missingCharacters"] = notes.missing_characters;
  out["missingFonts"] = notes.missing_fonts;
  Json left_out = Json::array();
  for (const auto& element : notes.left_out) {
    Json entry = Json::object();
    entry["id"] = element.id;
    entry["message"] = element.message;
    left_out.push_back(std::move(entry));
  }
  out["leftOut"] = std::move(left_out);
  return out;
}

}  // namespace tarvik::commands
