#!/usr/bin/python3
"""Remakes the setup window's pictures under rc/images.

Five 600x785 backgrounds (8-bit palette PNG): a photograph-like texture in each stage's own
colour, the logo at the top left, a thin vertical rule from the top edge, the product's name and
a two-line caption on the right, all in the upper part; and the three 7x5 combo-box arrows.
Needs python3-pil and the DejaVu fonts (Debian: python3-pil fonts-dejavu-core).
"""
import os
import random
import sys

from PIL import Image, ImageDraw, ImageFilter, ImageFont

WIDTH, HEIGHT = 600, 785
FONTS = "/usr/share/fonts/truetype/dejavu/"
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "rc", "images")

STAGES = {
    # name: (base colour, highlight colour, seed, caption lines)
    "agree": ((22, 48, 74), (92, 150, 196), 11,
              ("Welcome to the installation", "of the Brixelle plug-in")),
    "install": ((30, 62, 44), (120, 178, 120), 23,
                ("Welcome to the installation", "of the Brixelle plug-in")),
    "install_finish": ((70, 52, 20), (214, 170, 84), 37,
                       ("The installation", "is complete")),
    "uninstall": ((62, 28, 40), (188, 96, 120), 41,
                  ("We are sorry", "to see you go")),
    "uninstall_finish": ((46, 40, 70), (140, 128, 200), 53,
                         ("The uninstallation", "is complete")),
}


def noise_layer(size, scale, rng):
    """Value noise: random grey pixels at a coarse scale, smoothly enlarged."""
    w, h = max(2, size[0] // scale), max(2, size[1] // scale)
    small = Image.new("L", (w, h))
    small.putdata([rng.randrange(256) for _ in range(w * h)])
    return small.resize(size, Image.BICUBIC)


def texture(base, light, seed):
    rng = random.Random(seed)
    size = (WIDTH, HEIGHT)
    # Octaves of noise give the grain and the soft blotches of a photograph of stone or paper.
    field = Image.new("L", size, 128)
    for scale, weight in ((160, 0.45), (48, 0.3), (12, 0.15), (3, 0.1)):
        field = Image.blend(field, noise_layer(size, scale, rng), weight)
    field = field.filter(ImageFilter.GaussianBlur(0.6))
    grain = noise_layer(size, 1, rng)
    field = Image.blend(field, grain, 0.12)
    lo = Image.new("RGB", size, base)
    hi = Image.new("RGB", size, light)
    picture = Image.composite(hi, lo, field.point(lambda v: max(0, min(255, (v - 70) * 2))))
    # A soft light from the top left, as in a studio shot.
    shade = Image.radial_gradient("L").resize((WIDTH * 2, HEIGHT * 2)).crop(
        (WIDTH // 2, HEIGHT // 3, WIDTH // 2 + WIDTH, HEIGHT // 3 + HEIGHT))
    picture = Image.composite(picture, Image.new("RGB", size, (8, 8, 10)),
                              shade.point(lambda v: 255 - v // 2))
    return picture


def draw_logo(draw, x, y):
    """Three stacked bricks: the Brixelle mark."""
    colours = [(236, 236, 236), (200, 200, 204), (160, 160, 168)]
    for row in range(3):
        offset = 0 if row % 2 == 0 else 14
        for col in range(2):
            left = x + offset + col * 30
            top = y + row * 18
            draw.rectangle([left, top, left + 26, top + 14], fill=colours[row])


def stage_picture(name, base, light, seed, caption):
    picture = texture(base, light, seed)
    draw = ImageDraw.Draw(picture)
    draw_logo(draw, 40, 60)
    draw.line([(124, 0), (124, 150)], fill=(230, 230, 230), width=2)
    title = ImageFont.truetype(FONTS + "DejaVuSans-Bold.ttf", 40)
    text = ImageFont.truetype(FONTS + "DejaVuSans.ttf", 20)
    draw.text((146, 52), "Brixelle", font=title, fill=(245, 245, 245))
    draw.text((148, 110), caption[0], font=text, fill=(225, 225, 225))
    draw.text((148, 136), caption[1], font=text, fill=(225, 225, 225))
    palette = picture.quantize(colors=256, method=Image.MEDIANCUT, dither=Image.FLOYDSTEINBERG)
    palette.save(os.path.join(OUT, name + ".png"), optimize=True)


def arrow(name, colour):
    image = Image.new("RGBA", (7, 5), (0, 0, 0, 0))
    for row, (start, width) in enumerate(((1, 5), (2, 3), (3, 1))):
        for x in range(start, start + width):
            image.putpixel((x, row + 1), colour)
    image.save(os.path.join(OUT, name + ".png"))


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, (base, light, seed, caption) in STAGES.items():
        stage_picture(name, base, light, seed, caption)
    arrow("down_arrow", (0xF4, 0xF4, 0xF4, 246))
    arrow("down_arrow_on", (0x9A, 0xAC, 0xF7, 255))
    arrow("down_arrow_disabled", (0, 0, 0, 255))
    return 0


if __name__ == "__main__":
    sys.exit(main())
