import { Search } from "lucide-react";
import "./widgets.css";

export interface SearchBoxProps {
  value: string;
  onChange: (value: string) => void;
  placeholder: string;
  /** Width in pixels; 250 unless the page says otherwise. */
  width?: number;
}

/** A search field with a magnifier, as the pages' filter rows show it. */
export function SearchBox({ value, onChange, placeholder, width }: SearchBoxProps) {
  return (
    <label className="search-box" style={width ? { width } : undefined}>
      <Search size={15} />
      <input type="search" placeholder={placeholder} value={value} onChange={(e) => onChange(e.target.value)} />
    </label>
  );
}
