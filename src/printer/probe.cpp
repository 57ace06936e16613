/*
 * Hands a connection check to the device made for the target, and writes the resulting diagnostic
 * as JSON.
 */
#include "printer/probe.h"

#include "printer/device/device.h"

namespace tarvik::printer {

json::Json to_json(const ConnectionDiagnostic& diagnostic) {
  json::Json out = json::Json::object();
  out["reachable"] = diagnostic.reachable;
  out["jobCount"] = diagnostic.job_count;
  out["statusText"] = diagnostic.status_text;
  out["error"] = diagnostic.error ? json::Json(*diagnostic.error) : json::Json(nullptr);
  return out;
}

Result<ConnectionDiagnostic> probe_printer_connection(const PrintTarget& target, platform::Platform& platform) {
  // What counts as reachable is decided by the device, not here.
  return make_device(target)->probe(platform);
}

}  // namespace tarvik::printer
