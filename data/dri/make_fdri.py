#!/usr/bin/env python3
"""Writes FDRI.LST, the daily targets shipped beside FVITS.LST, from the tables below.

The values are the Dietary Reference Intakes of the US National Academies (see README.md for
the report of each nutrient). Each age band of the RDA profile is mapped to one life-stage
group; a line is CODE,SEX,BAND,TARGET,UL in the unit FVITS.LST gives the code. A code with no
target for a group has no line for it. The file is committed; run this again only to change it.
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))

# The life-stage group of each band: male bands 0 to 12, female bands 0 to 11, pregnancy and
# lactation.
MALE = ["I7", "C1", "C1", "C1", "C4", "C4", "M9", "M9", "M14", "M19", "M31", "M51", "M71"]
FEMALE = ["I7", "C1", "C1", "C1", "C4", "C4", "F9", "F9", "F14", "F31", "F51", "F71"]

# The energy of each band in the profile's standard targets (sedentary, or average, where the
# lifestyle chooses): fibre's AI is 14 g per 1,000 kcal of it.
MALE_KCAL = [780, 1200, 1400, 1560, 1740, 1980, 2280, 2640, 2880, 2510, 2400, 2400, 2150]
FEMALE_KCAL = [720, 1100, 1300, 1500, 1680, 1900, 2050, 2150, 2150, 2150, 1900, 1680]
PREGNANT_KCAL, LACTATING_KCAL = 2400, 2750


def same(children, adults):
    """Groups of both sexes: children's values shared, then 9-13, 14-18, 19-30, 31-50, 51-70
    and over 70 for each sex."""
    table = dict(children)
    for group, value in adults.items():
        if group[0] in "MF" or group in ("P", "L"):
            table[group] = value
        else:  # a group of both sexes
            table["M" + group] = value
            table["F" + group] = value
    return table


def both(i7, c1, c4, g9, g14, g19, g31, g51, g71, p, l):
    return same({"I7": i7, "C1": c1, "C4": c4},
                {"9": g9, "14": g14, "19": g19, "31": g31, "51": g51, "71": g71, "P": p, "L": l})


def by_sex(i7, c1, c4, m, f, p, l):
    """m and f: the values of 9-13, 14-18, 19-30, 31-50, 51-70, over 70."""
    table = {"I7": i7, "C1": c1, "C4": c4, "P": p, "L": l}
    for age, mv, fv in zip(("9", "14", "19", "31", "51", "71"), m, f):
        table["M" + age] = mv
        table["F" + age] = fv
    return table


# (target, UL); UL None where there is none, or where it is set for supplements or synthetic
# forms only and so does not apply to the amounts of foods.
N = None
TABLES = {
    "CA": by_sex((260, 1500), (700, 2500), (1000, 2500),
                 [(1300, 3000), (1300, 3000), (1000, 2500), (1000, 2500), (1000, 2000),
                  (1200, 2000)],
                 [(1300, 3000), (1300, 3000), (1000, 2500), (1000, 2500), (1200, 2000),
                  (1200, 2000)],
                 (1000, 2500), (1000, 2500)),
    "FE": by_sex((11, 40), (7, 40), (10, 40),
                 [(8, 40), (11, 45), (8, 45), (8, 45), (8, 45), (8, 45)],
                 [(8, 40), (15, 45), (18, 45), (18, 45), (8, 45), (8, 45)],
                 (27, 45), (9, 45)),
    "MG": by_sex((75, N), (80, N), (130, N),
                 [(240, N), (410, N), (400, N), (420, N), (420, N), (420, N)],
                 [(240, N), (360, N), (310, N), (320, N), (320, N), (320, N)],
                 (350, N), (310, N)),
    "P": both((275, N), (460, 3000), (500, 3000), (1250, 4000), (1250, 4000), (700, 4000),
              (700, 4000), (700, 4000), (700, 3000), (700, 3500), (700, 4000)),
    "K": by_sex((860, N), (2000, N), (2300, N),
                [(2500, N), (3000, N), (3400, N), (3400, N), (3400, N), (3400, N)],
                [(2300, N), (2300, N), (2600, N), (2600, N), (2600, N), (2600, N)],
                (2900, N), (2800, N)),
    "NA": both((370, N), (800, 1200), (1000, 1500), (1200, 1800), (1500, 2300), (1500, 2300),
               (1500, 2300), (1500, 2300), (1500, 2300), (1500, 2300), (1500, 2300)),
    "ZN": by_sex((3, 5), (3, 7), (5, 12),
                 [(8, 23), (11, 34), (11, 40), (11, 40), (11, 40), (11, 40)],
                 [(8, 23), (9, 34), (8, 40), (8, 40), (8, 40), (8, 40)],
                 (11, 40), (12, 40)),
    "CU": both((220, N), (340, 1000), (440, 3000), (700, 5000), (890, 8000), (900, 10000),
               (900, 10000), (900, 10000), (900, 10000), (1000, 10000), (1300, 10000)),
    "MN": by_sex((600, N), (1200, 2000), (1500, 3000),
                 [(1900, 6000), (2200, 9000), (2300, 11000), (2300, 11000), (2300, 11000),
                  (2300, 11000)],
                 [(1600, 6000), (1600, 9000), (1800, 11000), (1800, 11000), (1800, 11000),
                  (1800, 11000)],
                 (2000, 11000), (2600, 11000)),
    "SE": both((20, 60), (20, 90), (30, 150), (40, 280), (55, 400), (55, 400), (55, 400),
               (55, 400), (55, 400), (60, 400), (70, 400)),
    "VITA": by_sex((500, N), (300, N), (400, N),
                   [(600, N), (900, N), (900, N), (900, N), (900, N), (900, N)],
                   [(600, N), (700, N), (700, N), (700, N), (700, N), (700, N)],
                   (770, N), (1300, N)),
    "B1": by_sex((300, N), (500, N), (600, N),
                 [(900, N), (1200, N), (1200, N), (1200, N), (1200, N), (1200, N)],
                 [(900, N), (1000, N), (1100, N), (1100, N), (1100, N), (1100, N)],
                 (1400, N), (1400, N)),
    "B2": by_sex((400, N), (500, N), (600, N),
                 [(900, N), (1300, N), (1300, N), (1300, N), (1300, N), (1300, N)],
                 [(900, N), (1000, N), (1100, N), (1100, N), (1100, N), (1100, N)],
                 (1400, N), (1600, N)),
    "B3": by_sex((4, N), (6, N), (8, N),
                 [(12, N), (16, N), (16, N), (16, N), (16, N), (16, N)],
                 [(12, N), (14, N), (14, N), (14, N), (14, N), (14, N)],
                 (18, N), (17, N)),
    "B5": both((1800, N), (2000, N), (3000, N), (4000, N), (5000, N), (5000, N), (5000, N),
               (5000, N), (5000, N), (6000, N), (7000, N)),
    "B6": by_sex((300, N), (500, 30000), (600, 40000),
                 [(1000, 60000), (1300, 80000), (1300, 100000), (1300, 100000), (1700, 100000),
                  (1700, 100000)],
                 [(1000, 60000), (1200, 80000), (1300, 100000), (1300, 100000), (1500, 100000),
                  (1500, 100000)],
                 (1900, 100000), (2000, 100000)),
    "FOL": both((80, N), (150, N), (200, N), (300, N), (400, N), (400, N), (400, N), (400, N),
                (400, N), (600, N), (500, N)),
    "B12": both((0.5, N), (0.9, N), (1.2, N), (1.8, N), (2.4, N), (2.4, N), (2.4, N), (2.4, N),
                (2.4, N), (2.6, N), (2.8, N)),
    "VITC": by_sex((50, N), (15, 400), (25, 650),
                   [(45, 1200), (75, 1800), (90, 2000), (90, 2000), (90, 2000), (90, 2000)],
                   [(45, 1200), (65, 1800), (75, 2000), (75, 2000), (75, 2000), (75, 2000)],
                   (85, 2000), (120, 2000)),
    "VITE": both((5000, N), (6000, N), (7000, N), (11000, N), (15000, N), (15000, N),
                 (15000, N), (15000, N), (15000, N), (15000, N), (19000, N)),
    "K1": by_sex((2.5, N), (30, N), (55, N),
                 [(60, N), (75, N), (120, N), (120, N), (120, N), (120, N)],
                 [(60, N), (75, N), (90, N), (90, N), (90, N), (90, N)],
                 (90, N), (90, N)),
    "CHLN": by_sex((150, N), (200, 1000), (250, 1000),
                   [(375, 2000), (550, 3000), (550, 3500), (550, 3500), (550, 3500),
                    (550, 3500)],
                   [(375, 2000), (400, 3000), (425, 3500), (425, 3500), (425, 3500),
                    (425, 3500)],
                   (450, 3500), (550, 3500)),
}

# The order of FVITS.LST; FIB is computed from the band's energy.
ORDER = ["CA", "FE", "MG", "P", "K", "NA", "ZN", "CU", "MN", "SE", "VITA", "B1", "B2", "B3",
         "B5", "B6", "FOL", "B12", "VITC", "VITE", "K1", "FIB", "CHLN"]


def number(value):
    text = ("%.1f" % value) if isinstance(value, float) else str(value)
    return text[:-2] if text.endswith(".0") else text


def fibre(kcal):
    return round(14 * kcal / 1000, 1)


def lines():
    out = []
    for code in ORDER:
        groups = [("M", str(band), MALE[band], MALE_KCAL[band]) for band in range(13)]
        groups += [("F", str(band), FEMALE[band], FEMALE_KCAL[band]) for band in range(12)]
        groups += [("F", "P", "P", PREGNANT_KCAL), ("F", "L", "L", LACTATING_KCAL)]
        for sex, band, group, kcal in groups:
            if code == "FIB":
                if group == "I7":
                    continue  # no AI for infants
                target, ul = fibre(kcal), None
            else:
                target, ul = TABLES[code][group]
            fields = [code, sex, band, number(target)]
            if ul is not None:
                fields.append(number(ul))
            out.append(",".join(fields))
    return out


def main():
    with open(os.path.join(HERE, "FDRI.LST"), "w", newline="") as f:
        f.write("".join(line + "\r\n" for line in lines()))


if __name__ == "__main__":
    main()
