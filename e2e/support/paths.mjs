// Where the tests find the application and put what they keep.
import path from "node:path";
import { fileURLToPath } from "node:url";

export const e2eDir = path.dirname(path.dirname(fileURLToPath(import.meta.url)));
export const repoDir = path.dirname(e2eDir);

// TARVIK_PRINT names the executable under test; by default the one in build/.
export const tarvikPrint = path.resolve(process.env.TARVIK_PRINT ?? path.join(repoDir, "build", "tarvik-print"));

// Screenshots and other artifacts go beside the executable, in its build folder.
export const artifactsDir = path.join(path.dirname(tarvikPrint), "artifacts");
