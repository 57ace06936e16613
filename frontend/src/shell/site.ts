// The maker's web site, shown in the sidebar footer.
export const SITE_DOMAIN = "tarvik.com";
export const SITE_URL = `https://${SITE_DOMAIN}`;
