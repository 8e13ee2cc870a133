#pragma once

// The key chart's window and buttons keep the names they have always had as object names:
// tests, and anyone looking the running window over, find each one by that name.
namespace kalidon::key_chart_names {

inline constexpr char window[] = "tavkey";
inline constexpr char printButton[] = "Command1";
inline constexpr char closeButton[] = "Command2";
// Below the visible part: it holds the focus when the chart opens.
inline constexpr char focusHolder[] = "Command3";

} // namespace kalidon::key_chart_names
