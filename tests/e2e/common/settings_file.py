"""The settings file as both programs keep it: section 菜单配置 with eleven keys whose values are
"真" or "假", in GBK with CR LF line ends (or in UTF-8 or UTF-16 after a byte-order mark), and a
reader that sees a file as a plain INI reader does."""

import codecs

SECTION = "菜单配置"
SETTING_KEYS = ["移过时发音", "Ctrl键时忽略_移音", "移过时弹出", "Ctrl键时忽略_移弹", "点击时发音",
                "Ctrl键时忽略_点音", "点击时弹出", "Ctrl键时忽略_点弹", "保持前端", "Esc键退出", "随系统启动"]
ALL_ON = [True] * 11

# The encodings a file may announce with a byte-order mark: (name, codec, mark). A file that
# starts with one is read and saved in that encoding; any other file is GBK.
BYTE_ORDER_MARKS = [("UTF-8", "utf-8", codecs.BOM_UTF8), ("UTF-16LE", "utf-16-le", codecs.BOM_UTF16_LE),
                    ("UTF-16BE", "utf-16-be", codecs.BOM_UTF16_BE)]
# Notepad on Windows 10 and 11 saves UTF-8 without a mark: the programs read it as UTF-8 too.
NOTEPAD_UTF8 = ("UTF-8 without a mark (Notepad)", "utf-8", b"")
# A user's file with two keys off and a comment line of the user's: what a save must keep.
TWO_OFF_WITH_COMMENT = "[菜单配置]\r\n保持前端=假\r\n随系统启动=假\r\n; 用户的注释\r\n"


def settings_file_bytes(values):
    """The bytes a fresh settings file holds after a save: GBK, CRLF, the section then the eleven
    keys in order (True = "真")."""
    lines = ["[%s]" % SECTION] + ["%s=%s" % (k, "真" if v else "假") for k, v in zip(SETTING_KEYS, values)]
    return ("\r\n".join(lines) + "\r\n").encode("gbk")


def with_off(*keys):
    """The eleven values with the keys named off and the others on."""
    return [key not in keys for key in SETTING_KEYS]


def with_setting(values, key, on):
    values = list(values)
    values[SETTING_KEYS.index(key)] = on
    return values


def saved_values(values):
    """The eleven values as the file spells them: key -> "真" or "假"."""
    return {key: "真" if on else "假" for key, on in zip(SETTING_KEYS, values)}


def split_lines(text):
    """The lines of a text whose lines end in CR LF, LF or CR."""
    return text.replace("\r\n", "\n").replace("\r", "\n").split("\n")


def read_sections(data, encoding="gbk", any_line_end=True, strip=True):
    """Section -> {key: value} of an INI file's bytes, and its lines. A key that stands twice in a
    section has its first value, as the system's reader takes it. `any_line_end`: lines end in CR
    LF, LF or CR (else only CR LF ends a line); `strip`: spaces around a line do not count (else
    " key=value" is the key " key")."""
    text = data.decode(encoding, errors="replace")
    lines = split_lines(text) if any_line_end else text.split("\r\n")
    sections, current = {}, None
    for raw in lines:
        line = raw.strip() if strip else raw
        if line.startswith("[") and line.endswith("]"):
            current = sections.setdefault(line[1:-1], {})
        elif "=" in line and current is not None:
            key, value = line.split("=", 1)
            current.setdefault(key, value)
    return sections, lines


def read_settings(data, encoding="gbk"):
    """The keys of section 菜单配置 as a plain INI reader sees them (CR LF, LF or CR)."""
    return read_sections(data, encoding)[0].get(SECTION, {})
