import { SITE_URL } from "../shell/site";

/** What a new QR code holds, and what an empty one previews. */
export const DEFAULT_QR_CONTENT = SITE_URL;
