// The identifiers of the form's controls, menu items and timers, and the
// window messages of its own, shared by the window's files and its resources.
#pragma once

// Resources.
#define IDI_SOBESEDNIK 1

#ifndef RC_INVOKED

#include <windows.h>

namespace sobesednik::win32 {

// Controls.
inline constexpr int kRichEdit1 = 101;
inline constexpr int kEdit1 = 102;
inline constexpr int kSpeedButton1 = 103;
inline constexpr int kStatusBar1 = 104;

// Menu items (N2 … N7) and the reply context menu.
inline constexpr int kN2NewDialogue = 202;
inline constexpr int kN4Exit = 204;
inline constexpr int kN5Teach = 205;
inline constexpr int kN7ForgetLesson = 207;
inline constexpr int kN8BaseWindow = 208;
inline constexpr int kWhyReply = 210;
inline constexpr int kNeverAgain = 211;
// «Правка» → «Почему такой ответ?», «Больше так не отвечать» on the last reply.
inline constexpr int kWhyLastReply = 212;
inline constexpr int kNeverAgainLastReply = 213;

// The phrase-base window: its class and controls.
inline constexpr wchar_t kBaseWindowClass[] = L"TBaseForm";
inline constexpr int kBaseSearch = 301;
inline constexpr int kBaseShown = 302;
inline constexpr int kBaseTable = 303;
inline constexpr int kBaseReplies = 304;
inline constexpr int kBaseText = 305;
inline constexpr int kBaseStatus = 306;
inline constexpr int kBaseRemoveLine = 311;
inline constexpr int kBaseReplaceLine = 312;
inline constexpr int kBaseRemoveReply = 313;
inline constexpr int kBaseReplaceReply = 314;
inline constexpr int kBaseAddKey = 315;
inline constexpr int kBaseClose = 316;

// Timers.
inline constexpr UINT_PTR kTimer2Idle = 2;
inline constexpr UINT_PTR kTimer3Startup = 3;
inline constexpr UINT_PTR kNoticeTimer = 4;

// The say command, sent by the input line for Enter and Del.
inline constexpr UINT kSayMessage = WM_APP + 1;
// A character the input line refused: wParam points to its UTF-8 text
// (std::string), valid while the message is sent.
inline constexpr UINT kRefusedMessage = WM_APP + 2;
// «Забыть последний урок» from Ctrl+Z in the input line.
inline constexpr UINT kForgetMessage = WM_APP + 3;
// A teach advanced a line; it ended.
inline constexpr UINT kTeachProgressMessage = WM_APP + 4;
inline constexpr UINT kTeachDoneMessage = WM_APP + 5;
// The startup load ended.
inline constexpr UINT kLoadDoneMessage = WM_APP + 6;

}  // namespace sobesednik::win32

#endif
