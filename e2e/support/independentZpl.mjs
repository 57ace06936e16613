// A ZPL renderer that shares no code with ours: zpl-renderer-js, the Zebrash
// renderer compiled to WebAssembly, run in Node without the network. It draws
// the label at the size it is given, whatever ^PW and ^LL say.
import { ready } from "zpl-renderer-js";

// The job's PNG. The job's bytes are UTF-8 (^CI28) and ASCII graphics, so a
// string of them is what the renderer reads.
export async function renderIndependently(job, { widthMm, heightMm, dotsPerMm }) {
  const { api } = await ready;
  const text = Buffer.isBuffer(job) ? job.toString("utf8") : job;
  return Buffer.from(await api.zplToBase64Async(text, widthMm, heightMm, dotsPerMm), "base64");
}
