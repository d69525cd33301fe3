#include "ui/window_designs.h"

#include <array>

#include "ui/media.h"

namespace fonika {

namespace {

// The contact details are this project's own placeholders (example.org addresses), to be replaced
// by the publisher's details in a release.
constexpr std::string_view projectPage = "https://fonika.example.org/";
constexpr std::string_view contactPage = "https://fonika.example.org/contact";
constexpr std::string_view programPage = "https://fonika.example.org/fonika-qira/";
constexpr std::string_view contactMail = "qira@example.org";

using K = AboutControlKind;

// The controls keep the names they had in the window designer; each line says what it is.
constexpr std::array<AboutControl, 13> aboutControls = {{
    // the author's picture, which drags the window
    {"图片框1", K::pictureBox, 8, 198, 150, 150, {}, LinkKind::none, {}},
    // the developer: caption and link
    {"标签5", K::label, 184, 197, 40, 20, "开发：", LinkKind::none, {}},
    {"超级链接框5", K::hyperlink, 224, 197, 48, 20, "Fonika", LinkKind::web, contactPage},
    // the project's web site: caption and link
    {"标签1", K::label, 184, 229, 40, 20, "官网：", LinkKind::none, {}},
    {"超级链接框1", K::hyperlink, 224, 229, 114, 20, "Fonika 开源项目", LinkKind::web, projectPage},
    // the e-mail address: caption and a link that opens a new message
    {"标签3", K::label, 184, 263, 40, 20, "邮件：", LinkKind::none, {}},
    {"超级链接框3", K::hyperlink, 224, 263, 102, 20, contactMail, LinkKind::email, contactMail},
    // the QQ number: caption and link
    {"标签2", K::label, 184, 297, 32, 20, "扣扣：", LinkKind::none, {}},
    {"超级链接框2", K::hyperlink, 224, 297, 68, 20, "示例号码", LinkKind::web, contactPage},
    // the region: caption and link
    {"标签6", K::label, 184, 330, 40, 20, "地区：", LinkKind::none, {}},
    {"超级链接框6", K::hyperlink, 224, 330, 96, 20, "示例地区", LinkKind::web, contactPage},
    // the program's name and version: caption and a link to the program's page
    {"标签4", K::label, 8, 360, 152, 20, "当前的软件名称及版本号：", LinkKind::none, {}},
    {"超级链接框4", K::hyperlink, 159, 360, 185, 20, "Fonika(Qira) v1.2", LinkKind::web, programPage},
}};

}  // namespace

const MainWindowDesign& mainWindowDesign() {
    static const MainWindowDesign design = [] {
        MainWindowDesign d;
        d.chartPicture = {embedded::chartPicture[0], embedded::chartPicture[1]};
        return d;
    }();
    return design;
}

const CardWindowDesign& cardWindowDesign() {
    static const CardWindowDesign design;
    return design;
}

const AboutWindowDesign& aboutWindowDesign() {
    static const AboutWindowDesign design = [] {
        AboutWindowDesign d;
        d.logo = {embedded::logoPicture[0], embedded::logoPicture[1]};
        d.authorPicture = {embedded::authorPicture[0], embedded::authorPicture[1]};
        d.controls = aboutControls;
        return d;
    }();
    return design;
}

std::string linkOpenText(const AboutControl& link) {
    if (link.linkKind == LinkKind::email) return "mailto:" + std::string(link.target);
    return std::string(link.target);
}

}  // namespace fonika
