export type LogoSize = "xs" | "sm" | "md" | "lg" | "xl";

// Height, word-mark width (567 x 128 image scaled) and icon width, in px.
export const LOGO_SIZES: Record<LogoSize, { height: number; wordWidth: number; iconWidth: number }> = {
  xs: { height: 16, wordWidth: 71, iconWidth: 16 },
  sm: { height: 22, wordWidth: 97, iconWidth: 22 },
  md: { height: 26, wordWidth: 115, iconWidth: 26 },
  lg: { height: 32, wordWidth: 142, iconWidth: 32 },
  xl: { height: 44, wordWidth: 195, iconWidth: 44 },
};

export function Logo({ size = "sm", iconOnly = false }: { size?: LogoSize; iconOnly?: boolean }) {
  const m = LOGO_SIZES[size];
  return (
    <img
      src={iconOnly ? "/tarvik-mark.png" : "/tarvik-logo.png"}
      alt="TARVIK"
      draggable={false}
      height={m.height}
      width={iconOnly ? m.iconWidth : m.wordWidth}
      style={{ height: m.height, width: iconOnly ? m.iconWidth : m.wordWidth, userSelect: "none", display: "block" }}
    />
  );
}
