"""The help box and the about window: how they open, what they show, how they close, and that the
chart keeps working beside them."""

import os
import time
import unittest

import numpy as np

from .fonika_e2e import ASSETS, SCREEN, ProgramTest, Spot, load_picture, differing_pixels, wait_until

LINK_BLUE = (0, 0, 255)
LINK_MAGENTA = (255, 0, 255)
ABOUT_SIZE = (356, 395)
# The hyperlinks, in client pixels (Spots: top, left, width, height).
LINKS = {"超级链接框5": Spot(197, 224, 48, 20), "超级链接框1": Spot(229, 224, 114, 20),
         "超级链接框3": Spot(263, 224, 102, 20), "超级链接框2": Spot(297, 224, 68, 20),
         "超级链接框6": Spot(330, 224, 96, 20), "超级链接框4": Spot(360, 159, 185, 20)}


def colour_count(image, colour):
    return int((image.pixels == np.array(colour)).all(axis=2).sum())


class HelpTest(ProgramTest):
    def test_help_box_shows_its_caption_and_warning_and_the_chart_answers_meanwhile(self):
        program = self.program()
        program.choose("帮助")
        box = wait_until(program.message_box, what="the help box with the caption 信息：")
        time.sleep(0.3)
        image = self.session.screenshot().crop(box["x"], box["y"], box["width"], box["height"])
        # The warning icon: a yellow triangle at the top left.
        icon = image.crop(0, 0, 60, 60)
        self.assertGreater(((icon.pixels[:, :, 0] > 200) & (icon.pixels[:, :, 1] > 180) &
                            (icon.pixels[:, :, 2] < 80)).sum(), 100, "the warning icon")
        # Its one button reads 确定, as on a Chinese system, and carries no icon: the ink along
        # the bottom is two ideographs side by side (each about 11 px square at the box's font;
        # "OK" would be two letters about 9 px high, with an icon beside them).
        band = image.crop(box["width"] // 2, box["height"] - 50, box["width"] // 2, 50).pixels.astype(int)
        ys, xs = (band.sum(axis=2) < 250).nonzero()
        self.assertTrue(len(xs), "a label on the button")
        width, height = int(xs.max() - xs.min() + 1), int(ys.max() - ys.min() + 1)
        self.assertTrue(20 <= width <= 28 and 10 <= height <= 14 and len(xs) >= 60,
                        "the button's label is %d x %d px with %d dark pixels" % (width, height, len(xs)))
        # The box is not modal: a symbol outside it still plays and shows its card.
        program.hover_symbol(48)
        wait_until(program.card, what="the chart to answer while the box is open")
        self.assertIsNotNone(program.message_box(), "the box stays open meanwhile")
        self.session.xdotool("windowactivate", "--sync", box["id"])
        program.key("Return")  # its one button, 确定
        wait_until(lambda: program.message_box() is None, what="OK to close the box")
        self.assertTrue(program.running())
        self.close_with_escape(program)


class AboutTest(ProgramTest):
    def open_about(self, program):
        program.choose("关于")
        return wait_until(program.about, what="the about window")

    def about_image(self, about):
        time.sleep(0.3)
        return self.session.screenshot().crop(about["x"], about["y"], *ABOUT_SIZE)

    def test_about_window_is_centred_shows_its_pictures_and_is_single(self):
        program = self.program()
        about = self.open_about(program)
        self.assertEqual((about["x"], about["y"]),
                         ((SCREEN[0] - ABOUT_SIZE[0]) // 2, (SCREEN[1] - ABOUT_SIZE[1]) // 2))
        image = self.about_image(about)
        logo = load_picture(os.path.join(ASSETS, "logo.gif"))
        author = load_picture(os.path.join(ASSETS, "author.gif"))
        # The client area starts 5 px inside the frame: the logo at its corner, the author
        # picture at 8, 198.
        self.assertEqual(differing_pixels(image.crop(5, 5, 346, 195), logo.crop(0, 0, 346, 195)), 0)
        self.assertEqual(differing_pixels(image.crop(13, 203, 150, 150), author), 0)
        self.assertGreater(colour_count(image, LINK_BLUE), 100, "blue link texts")

        program.choose("关于")  # again: still one window
        time.sleep(0.5)
        abouts = [w for w in program.mapped_windows() if (w["width"], w["height"]) == ABOUT_SIZE]
        self.assertEqual(len(abouts), 1)

        self.session.xdotool("windowactivate", "--sync", about["id"])
        program.key("Escape")
        wait_until(lambda: program.about() is None, what="Esc to close the about window")
        self.assertTrue(program.running())
        self.close_with_escape(program)

    def test_every_link_keeps_a_margin_inside_its_edge(self):
        # The e-mail address is wider in the CJK fonts found here than in SimSun, which its box
        # was laid out for: like the other links it still keeps clear of its sunken edge.
        program = self.program()
        image = self.about_image(self.open_about(program))
        for name, link in LINKS.items():
            inside = image.crop(5 + link.left + 1, 5 + link.top + 1, link.width - 2, link.height - 2).pixels.astype(int)
            ys, xs = (inside[:, :, 2] - inside[:, :, 0] > 40).nonzero()  # the blue text, smoothed edges too
            self.assertTrue(len(xs), name)
            margins = (int(xs.min()), int(inside.shape[1] - 1 - xs.max()))
            self.assertGreaterEqual(min(margins), 2, "%s: the text comes %s px from the edge" % (name, margins))

    def test_a_press_on_a_label_does_nothing_on_the_background_closes(self):
        program = self.program()
        about = self.open_about(program)
        self.session.move_pointer(about["x"] + 5 + 190, about["y"] + 5 + 205)  # 标签5 "开发："
        self.session.click(1)
        time.sleep(0.5)
        self.assertIsNotNone(program.about(), "a label does nothing")
        self.session.move_pointer(about["x"] + 5 + 300, about["y"] + 5 + 100)  # the logo
        self.session.click(1)
        wait_until(lambda: program.about() is None, what="a press on the logo to close the window")
        about = self.open_about(program)
        self.session.move_pointer(about["x"] + 5 + 170, about["y"] + 5 + 250)  # white background
        self.session.click(1)
        wait_until(lambda: program.about() is None, what="a press on the background to close the window")

    def test_the_picture_drags_the_window(self):
        program = self.program()
        about = self.open_about(program)
        self.session.drag(program.about, about["x"] + 5 + 80, about["y"] + 5 + 270, -100, -50)  # from 图片框1
        time.sleep(0.2)
        moved = program.about()
        self.assertEqual((moved["x"], moved["y"]), (about["x"] - 100, about["y"] - 50),
                         "the window stays where it was dropped")

    def test_a_link_opens_its_target_and_turns_magenta(self):
        program = self.program()
        about = self.open_about(program)
        link = LINKS["超级链接框3"]  # the e-mail address
        def link_image():
            return self.about_image(about).crop(5 + link.left, 5 + link.top, link.width, link.height)
        self.assertGreater(colour_count(link_image(), LINK_BLUE), 20)
        self.session.move_pointer(about["x"] + 5 + link.left + 50, about["y"] + 5 + link.top + 10)
        self.session.click(1)
        wait_until(lambda: self.session.opened_links(), what="the link to be opened")
        self.assertEqual(len(self.session.opened_links()), 1)
        self.assertTrue(self.session.opened_links()[0].startswith("mailto:"), self.session.opened_links())
        self.assertIsNotNone(program.about(), "a link does not close the window")
        self.session.move_pointer(about["x"] + 170, about["y"] + 250)  # off the link
        image = wait_until(lambda: (lambda i: i if colour_count(i, LINK_MAGENTA) > 20 else None)(link_image()),
                           what="the opened link to turn magenta")
        self.assertEqual(colour_count(image, LINK_BLUE), 0)


if __name__ == "__main__":
    unittest.main()
