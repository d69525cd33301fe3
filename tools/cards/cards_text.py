# -*- coding: utf-8 -*-
"""Text of the 48 information cards, one entry per phoneme index (chart order).

This file holds only words; the drawing code is in make_cards.py.  A teacher can
correct any entry here and regenerate the pictures with

    /usr/bin/python3 tools/cards/make_cards.py

(run from the repository root).  The generator refuses to write a card whose text
does not fit, and says which card and which box overflowed.

Fields of an entry
  symbol     the symbol as the learners' textbooks write it (no stress marks).
  spellings  the letter combinations that commonly spell the sound, most common
             first, each with a short example word: ("ai", "rain"); a combination
             that is the only spelling may carry two or three: ("th", "think, mouth").
  how        how the sound is made: lips, tongue, teeth, voicing, length; for a
             diphthong, the glide from where to where.
  pitfall    the mistake Chinese learners typically make with the sound.
  examples   example words separated by spaces; the letters that spell the sound
             go in braces and are drawn in red: "r{ai}n d{ay}".

Writing conventions
  - Symbols in the Chinese text are written in square brackets, in the same
    notation as the chart: [i] for the short i, [u] for the short u, [ɔ], [əː] ...
  - A space between Chinese and English is optional; the card leaves a small gap
    by itself.  Write word pairs to compare with a slash and no spaces: ship/sheep
    (a line is never broken inside an English word or a bracketed symbol).
  - Use Chinese punctuation (，。；：“”（）) in Chinese text.
"""

CARDS = {
    # ---------------------------------------------------------------- 清辅音
    1: dict(
        symbol="p",
        spellings=[("p", "pen"), ("pp", "happy")],
        how="双唇紧闭，憋住气，然后突然张开，让气流冲出口腔。声带不振动。"
            "在重读音节开头要送气（pen），在 s 后不送气（speak）。",
        pitfall="词尾的 [p] 后面不要加元音，map 不读 [mæpə]；不要与 [b] 混淆（pea/bee）。",
        examples="{p}en ha{pp}y ma{p}",
    ),
    2: dict(
        symbol="t",
        spellings=[("t", "ten"), ("tt", "letter"), ("ed", "looked")],
        how="舌尖抵住上齿龈（上齿后面的牙床），憋住气，然后舌尖突然离开，"
            "气流冲出。声带不振动。在重读音节开头要送气，如 ten。",
        pitfall="舌尖不要抵在牙齿上；词尾不要加元音，cat 不读 [kætə]。",
        examples="{t}en le{tt}er look{ed}",
    ),
    3: dict(
        symbol="k",
        spellings=[("c", "cat"), ("k", "key"), ("ck", "back"), ("ch", "school"),
                   ("q(u)", "queen")],
        how="舌后部隆起，紧贴软腭，憋住气，然后舌后部突然离开软腭，气流冲出。"
            "声带不振动。在重读音节开头要送气，如 key。",
        pitfall="词尾不要加元音，book 不读 [bukə]；与 [g] 分清：back/bag。",
        examples="{c}at {k}ey ba{ck} s{ch}ool",
    ),
    4: dict(
        symbol="f",
        spellings=[("f", "five"), ("ff", "off"), ("ph", "phone"), ("gh", "laugh")],
        how="上齿轻轻接触下唇，气流从唇齿之间的窄缝中摩擦而出。声带不振动。",
        pitfall="不要与 [v] 混淆（fan/van）；有些方言区的人会把 [f] 与 [h] 混读；"
                "词尾不要加元音。",
        examples="{f}ive o{ff} {ph}one lau{gh}",
    ),
    5: dict(
        symbol="θ",
        spellings=[("th", "think, mouth")],
        how="舌尖轻触上齿下缘，或微微伸出上下齿之间，气流从舌齿间的窄缝中"
            "摩擦而出。声带不振动。",
        pitfall="不要读成 [s] 或 [f]：think 不是 sink，也不是 fink；舌尖要放到齿间，"
                "但不要咬紧。",
        examples="{th}ink {th}ree mou{th}",
    ),
    6: dict(
        symbol="s",
        spellings=[("s", "sit"), ("ss", "class"), ("c", "city"), ("ce", "face"),
                   ("sc", "science")],
        how="舌尖靠近上齿龈，但不接触，上下齿几乎合拢，气流从舌尖与齿龈之间的"
            "窄缝中摩擦而出。声带不振动，近似汉语“思”的声母 s。",
        pitfall="在 [i] 和 [iː] 前也要读 [s]，不要读成“西”的声母 x：see 不读“西”；"
                "不要与 [θ] 混淆（sink/think）；词尾不要加元音。",
        examples="{s}it cla{ss} {c}ity",
    ),
    7: dict(
        symbol="ʃ",
        spellings=[("sh", "she"), ("ti", "nation"), ("ci", "special"), ("s", "sugar"),
                   ("ch", "machine")],
        how="舌端抬向齿龈后部，舌身两侧抬起，双唇略向前突出并稍成圆形，"
            "气流从舌端与齿龈后部之间摩擦而出。声带不振动。",
        pitfall="不要读成汉语“西”的声母 x 或“诗”的声母 sh：英语的 [ʃ] 舌尖不卷起，"
                "双唇要略圆。",
        examples="{sh}e na{ti}on {s}ugar",
    ),
    8: dict(
        symbol="h",
        spellings=[("h", "hot"), ("wh", "who")],
        how="口形随后面的元音而定，舌头不接触口腔的任何部位，气流从声门轻轻"
            "呼出，只有轻微的摩擦。声带不振动。",
        pitfall="不要像汉语“喝”的声母 h 那样抬起舌后部、摩擦很重；hour、honest 中的 h "
                "不发音。",
        examples="{h}ot {h}ouse {wh}o",
    ),
    9: dict(
        symbol="tʃ",
        spellings=[("ch", "chair"), ("tch", "watch"), ("t(u)", "picture")],
        how="舌端抵住齿龈后部，憋住气，然后舌端稍稍离开，气流从窄缝中冲出"
            "并摩擦。双唇略向前突出，稍圆。声带不振动。",
        pitfall="不要读成汉语“七”的声母 q 或“吃”的声母 ch：舌尖不卷起，双唇要略圆；"
                "词尾不要加元音。",
        examples="{ch}air wa{tch} pic{t}ure",
    ),
    10: dict(
        symbol="ts",
        spellings=[("ts", "cats"), ("t's", "it's"), ("tes", "notes")],
        how="舌尖抵住上齿龈，憋住气，然后舌尖稍稍离开，气流从窄缝中冲出并"
            "摩擦。声带不振动，近似汉语“次”的声母 c，多出现在词尾。",
        pitfall="[t] 与 [s] 要紧密结合成一个音，不要分开读，也不要在后面加元音"
                "（cats 不读 [kætsə]）。",
        examples="ca{ts} i{t's} coa{ts}",
    ),
    11: dict(
        symbol="tr",
        spellings=[("tr", "tree, country")],
        how="舌尖抵住齿龈后部，憋住气，然后舌尖稍稍离开，气流冲出，发出带有 [r] "
            "色彩的摩擦音。双唇略突出，稍圆。声带不振动。",
        pitfall="[t] 与 [r] 之间不要加元音，tree 不读 [təriː]；也不要读成汉语"
                "“吃”的声母 ch 或“去”的声母 q。",
        examples="{tr}ee {tr}y coun{tr}y",
    ),
    # ---------------------------------------------------------------- 浊辅音
    12: dict(
        symbol="b",
        spellings=[("b", "bag"), ("bb", "rabbit")],
        how="口形与 [p] 相同：双唇紧闭，憋住气，然后突然张开，气流冲出。"
            "不同的是气流较弱，声带振动。",
        pitfall="词尾不要加元音，job 不读 [dʒɔbə]；词尾的 [b] 也不要读成 [p]："
                "它前面的元音要稍长，rib/rip 才分得清。",
        examples="{b}ag ra{bb}it jo{b}",
    ),
    13: dict(
        symbol="d",
        spellings=[("d", "dog"), ("dd", "ladder"), ("ed", "played")],
        how="口形与 [t] 相同：舌尖抵住上齿龈，憋住气，然后突然离开，气流冲出。"
            "声带振动。",
        pitfall="词尾不要加元音，bed 不读 [bedə]；词尾的 [d] 也不要读成 [t]："
                "它前面的元音要稍长，bed/bet 才分得清。",
        examples="{d}og la{dd}er play{ed}",
    ),
    14: dict(
        symbol="g",
        spellings=[("g", "go"), ("gg", "egg"), ("gu", "guess"), ("gh", "ghost")],
        how="口形与 [k] 相同：舌后部隆起，紧贴软腭，憋住气，然后突然离开，"
            "气流冲出。声带振动。",
        pitfall="词尾不要加元音，big 不读 [bigə]；词尾的 [g] 也不要读成 [k]："
                "它前面的元音要稍长，dog/dock 才分得清。",
        examples="{g}o e{gg} {gu}ess",
    ),
    15: dict(
        symbol="v",
        spellings=[("v", "very"), ("ve", "have"), ("f", "of")],
        how="口形与 [f] 相同：上齿轻触下唇，气流从唇齿之间的窄缝中摩擦而出。"
            "声带振动。",
        pitfall="上齿一定要碰到下唇，不要读成 [w]：very 不读 [weri]，vest 不是 "
                "west；也不要读成清音 [f]。",
        examples="{v}ery ha{ve} o{f}",
    ),
    16: dict(
        symbol="ð",
        spellings=[("th", "this, mother")],
        how="口形与 [θ] 相同：舌尖轻触上齿下缘，或微微伸出上下齿之间，"
            "气流从舌齿间的窄缝中摩擦而出。声带振动。",
        pitfall="不要读成 [z] 或 [d]：this 不读 [zis]，也不读 [dis]；舌尖要放到"
                "齿间。",
        examples="{th}is mo{th}er wi{th}",
    ),
    17: dict(
        symbol="z",
        spellings=[("s", "is"), ("z", "zoo"), ("se", "rose"), ("zz", "jazz"),
                   ("es", "goes")],
        how="口形与 [s] 相同：舌尖靠近上齿龈，气流从窄缝中摩擦而出。声带振动，"
            "像蜜蜂的“嗡嗡”声。",
        pitfall="不要读成清音 [s]：zoo 不读 [suː]，eyes 不是 ice；也不要读成汉语"
                "“资”的声母 z，那是破擦音。",
        examples="{z}oo i{s} ro{se} ja{zz}",
    ),
    18: dict(
        symbol="ʒ",
        spellings=[("s", "usual"), ("si", "vision"), ("ge", "garage")],
        how="口形与 [ʃ] 相同：舌端抬向齿龈后部，舌身两侧抬起，双唇略突出，"
            "稍圆，气流摩擦而出。声带振动。",
        pitfall="不要读成汉语“日”的声母 r：英语的 [ʒ] 舌尖不卷起；也不要读成"
                "清音 [ʃ]。",
        examples="u{s}ual vi{si}on gara{ge}",
    ),
    19: dict(
        symbol="r",
        spellings=[("r", "red"), ("rr", "sorry"), ("wr", "write"), ("rh", "rhyme")],
        how="舌尖向上卷，靠近齿龈后部但不接触，舌身两侧贴住上臼齿，双唇略突出，"
            "稍圆，声带振动，没有摩擦。英式发音中 r 只在元音前发音。",
        pitfall="不要像汉语“日”的声母 r 那样带摩擦；也不要读成 [l] 或 [w]"
                "（right/light）；car 中的 r 不发音。",
        examples="{r}ed so{rr}y {wr}ite",
    ),
    20: dict(
        symbol="dʒ",
        spellings=[("j", "job"), ("g", "giant"), ("ge", "page"), ("dge", "bridge")],
        how="口形与 [tʃ] 相同：舌端抵住齿龈后部，憋住气，然后稍稍离开，气流"
            "冲出并摩擦，双唇略突出，稍圆。声带振动。",
        pitfall="不要读成汉语“鸡”的声母 j 或“知”的声母 zh：舌尖不卷起，双唇略圆；"
                "词尾不要加元音，orange 不读 [ɔrindʒə]。",
        examples="{j}ob pa{ge} bri{dge}",
    ),
    21: dict(
        symbol="dz",
        spellings=[("ds", "beds"), ("des", "rides")],
        how="口形与 [ts] 相同：舌尖抵住上齿龈，憋住气，然后稍稍离开，气流冲出"
            "并摩擦。声带振动，多出现在词尾。",
        pitfall="不要读成清音 [ts]（beds 不读 [bets]）；[d] 与 [z] 要结合成一个音，"
                "不要分开读，也不要加元音。",
        examples="be{ds} han{ds} frien{ds}",
    ),
    22: dict(
        symbol="dr",
        spellings=[("dr", "dress, children")],
        how="口形与 [tr] 相同：舌尖抵住齿龈后部，憋住气，然后舌尖稍稍离开，"
            "气流冲出并带有摩擦，双唇略圆。声带振动。",
        pitfall="[d] 与 [r] 之间不要加元音，dream 不读 [dəriːm]；也不要读成汉语"
                "“知”的声母 zh。",
        examples="{dr}ess {dr}eam chil{dr}en",
    ),
    23: dict(
        symbol="j",
        spellings=[("y", "yes"), ("u", "use"), ("ew", "few"), ("i", "onion")],
        how="舌前部向硬腭抬起，口形与 [iː] 相近，但随即滑向后面的元音。"
            "声带振动，短促而不能延长，是半元音。",
        pitfall="在 [i] 和 [iː] 前不要漏读：year 不是 ear，yeast 不是 east；"
                "也不要带上明显的摩擦。",
        examples="{y}es {y}ear {u}se",
    ),
    24: dict(
        symbol="w",
        spellings=[("w", "we"), ("wh", "what"), ("u", "queen"), ("o", "one")],
        how="双唇收圆并向前突出，舌后部向软腭抬起，口形与 [uː] 相近，随即"
            "滑向后面的元音。声带振动，是半元音。",
        pitfall="上齿不要碰下唇，不要读成 [v]（west 不是 vest）；在 [u] 前不要"
                "漏读：wood 不读 [ud]。",
        examples="{w}e {wh}at q{u}een",
    ),
    25: dict(
        symbol="m",
        spellings=[("m", "man"), ("mm", "summer"), ("mb", "climb"), ("mn", "autumn")],
        how="双唇紧闭，舌头自然平放，软腭下垂，气流从鼻腔出来。声带振动，"
            "是鼻辅音。",
        pitfall="词尾的 [m] 双唇一定要闭上，不要读成 [n]（sum/sun 要分清）；"
                "也不要在后面加元音。",
        examples="{m}an su{mm}er cli{mb}",
    ),
    26: dict(
        symbol="n",
        spellings=[("n", "no"), ("nn", "dinner"), ("kn", "know"), ("gn", "sign")],
        how="舌尖抵住上齿龈，软腭下垂，气流从鼻腔出来。声带振动，是鼻辅音。",
        pitfall="n 与 l 不要混淆（night/light）；词尾的 [n] 舌尖要抵住齿龈，"
                "不要读成 [ŋ]（thin/thing）。",
        examples="{n}o di{nn}er {kn}ow",
    ),
    27: dict(
        symbol="ŋ",
        spellings=[("ng", "sing"), ("n", "think")],
        how="舌后部抬起，紧贴软腭，软腭下垂，气流从鼻腔出来。声带振动，"
            "像汉语“昂”的韵尾 ng。",
        pitfall="不要与 [n] 混淆（sing/sin）；ng 后不要加 [g]：singer 读 [siŋə]，"
                "finger 才读 [fiŋgə]。",
        examples="si{ng} lo{ng} thi{n}k",
    ),
    28: dict(
        symbol="l",
        spellings=[("l", "leg"), ("ll", "tell"), ("le", "table")],
        how="舌尖抵住上齿龈，气流从舌的两侧流出。声带振动。元音前是清晰的 [l]；"
            "词尾和辅音前是含糊的 [l]，舌后部抬起，音近 [u]。",
        pitfall="n 与 l 不要混淆（light/night）；词尾的 [l] 不要漏读，也不要读成"
                "“欧”或加元音（feel、milk）。",
        examples="{l}eg te{ll} tab{le}",
    ),
    # ---------------------------------------------------------------- 长元音
    29: dict(
        symbol="iː",
        spellings=[("ee", "see"), ("ea", "tea"), ("e", "he"), ("ie", "field"),
                   ("ei", "receive"), ("i", "police")],
        how="舌尖抵住下齿，舌前部尽量抬高，口形扁平，嘴角向两侧拉开，像微笑。"
            "发音要长。",
        pitfall="要读够长度，口形要绷紧，与短元音 [i] 分清：sheep/ship，"
                "leave/live，seat/sit。",
        examples="s{ee} t{ea} h{e} f{ie}ld",
    ),
    30: dict(
        symbol="əː",
        spellings=[("er", "her"), ("ir", "bird"), ("ur", "turn"), ("ear", "learn"),
                   ("or", "work"), ("our", "journey")],
        how="舌身平放，舌中部略抬起，双唇扁平，上下齿微开，发音长而平稳。",
        pitfall="英式发音中 er、ir、ur 里的 r 不发音，舌尖不要卷起；不要读成"
                "汉语的“饿”，双唇不要收圆。",
        examples="h{er} b{ir}d t{ur}n l{ear}n",
    ),
    31: dict(
        symbol="ɑː",
        spellings=[("ar", "car"), ("a", "fast"), ("al", "half"), ("au", "aunt"),
                   ("ear", "heart")],
        how="口张大，舌身压低并后缩，舌尖稍离下齿，双唇不圆，像汉语的“啊”，"
            "但舌位更靠后。发音要长。",
        pitfall="不要读得太短或太靠前；英式发音中 car 的 r 不发音，舌尖不要卷起；"
                "class、fast、ask 中的 a 读 [ɑː]。",
        examples="c{ar} f{a}st h{al}f",
    ),
    32: dict(
        symbol="ɔː",
        spellings=[("or", "horse"), ("al", "talk"), ("au", "August"), ("aw", "saw"),
                   ("oor", "door"), ("our", "four"), ("ar", "war")],
        how="舌后部抬起（比 [ɔ] 高），双唇收得很圆并向前突出，口形保持不变，"
            "发音要长。",
        pitfall="不要读成汉语“奥”那样的滑动音；与短元音 [ɔ] 分清（port/pot）；"
                "英式发音中 door 的 r 不发音。",
        examples="h{or}se t{al}k s{aw} d{oor}",
    ),
    33: dict(
        symbol="uː",
        spellings=[("oo", "food"), ("u", "rule"), ("ue", "blue"), ("ew", "flew"),
                   ("o", "do"), ("ou", "soup"), ("ui", "fruit")],
        how="舌后部抬高，双唇收小、收圆并向前突出，发音要长。",
        pitfall="要读够长度，与短元音 [u] 分清：pool/pull，fool/full；双唇要突出，"
                "不要太松。",
        examples="f{oo}d bl{ue} r{u}le fl{ew}",
    ),
    # ---------------------------------------------------------------- 短元音
    34: dict(
        symbol="i",
        spellings=[("i", "sit"), ("y", "gym"), ("e", "pretty"), ("a", "village"),
                   ("ui", "build")],
        how="舌前部抬起，但比 [iː] 低而且略靠后，口形扁平，开口比 [iː] 稍大，"
            "肌肉放松，发音短促。",
        pitfall="不要读成长元音 [iː] 或汉语的“衣”：ship 不是 sheep，it 不是 eat；"
                "要放松、短促。",
        examples="s{i}t g{y}m pr{e}tty",
    ),
    35: dict(
        symbol="e",
        spellings=[("e", "bed"), ("ea", "head"), ("a", "many"), ("ai", "said"),
                   ("ie", "friend")],
        how="舌尖抵住下齿，舌前部稍抬起，口半开（比 [i] 大），嘴角略向两侧"
            "拉开，发音短促。",
        pitfall="不要读成有滑动的 [ei] 或拼音 ei；与 [æ] 分清：bed/bad，men/man。",
        examples="b{e}d h{ea}d m{a}ny s{ai}d",
    ),
    36: dict(
        symbol="æ",
        spellings=[("a", "cat, hand, apple")],
        how="口张得很大，舌尖抵住下齿，舌前部稍稍抬起，下颚下降，嘴角向两侧"
            "拉开，开口比 [e] 大得多。",
        pitfall="不要读成 [e]：bad 不是 bed，man 不是 men；也不要读成汉语的“啊”"
                "或“爱”。",
        examples="c{a}t b{a}g h{a}nd",
    ),
    37: dict(
        symbol="ə",
        spellings=[("a", "about"), ("e", "open"), ("o", "today"), ("er", "teacher"),
                   ("or", "doctor"), ("u", "support"), ("our", "colour")],
        how="舌身平放，舌中部略抬起，口半开，双唇放松，发音短而轻。它只出现在"
            "非重读音节中，是最常见的弱读元音。",
        pitfall="不要照拼写读得太重太清楚：about 的 a 不读 [æ]，today 的 o 不读 "
                "[ɔ]；英式发音中 teacher 的 er 不卷舌。",
        examples="{a}bout t{o}day teach{er} doct{or}",
    ),
    38: dict(
        symbol="ʌ",
        spellings=[("u", "cup"), ("o", "son"), ("ou", "young"), ("oo", "blood"),
                   ("oe", "does")],
        how="舌身平放，舌后部稍抬起，口半开，双唇不圆，嘴角稍向两边拉开，"
            "发音短促有力。",
        pitfall="不要读成长元音 [ɑː]（cup/carp）；也不要照拼写把 o 读成 [ɔ]："
                "son、come、love 中的 o 读 [ʌ]。",
        examples="c{u}p s{o}n y{ou}ng bl{oo}d",
    ),
    39: dict(
        symbol="ɔ",
        spellings=[("o", "hot"), ("a", "want"), ("au", "because"), ("ou", "cough"),
                   ("ow", "knowledge")],
        how="口张大，舌后部稍稍抬起，舌身后缩，双唇稍圆但不向前突出，"
            "发音短促。",
        pitfall="口要开大、发音要短，不要读成汉语的“哦”或长元音 [ɔː]（pot/port）；"
                "与 [ʌ] 分清（not/nut）。",
        examples="h{o}t d{o}g w{a}nt",
    ),
    40: dict(
        symbol="u",
        spellings=[("oo", "book"), ("u", "put"), ("ou", "could"), ("o", "woman")],
        how="舌后部抬起，但比 [uː] 低，双唇稍圆，不向前突出，肌肉放松，"
            "发音短促。",
        pitfall="不要读成长元音 [uː] 或汉语的“乌”：full 不是 fool，pull 不是 pool。",
        examples="b{oo}k p{u}t c{ou}ld",
    ),
    # ---------------------------------------------------------------- 双元音
    41: dict(
        symbol="ei",
        spellings=[("a", "name"), ("ai", "rain"), ("ay", "day"), ("ea", "great"),
                   ("ei", "eight"), ("ey", "they")],
        how="由 [e] 滑向 [i]：开始时口半开，舌前部稍抬起，然后舌头抬高，口形"
            "逐渐变小。前重后轻，[e] 要清晰饱满。",
        pitfall="要有滑动，不要读成单元音 [e]：late 不是 let，pain 不是 pen。",
        examples="n{a}me r{ai}n d{ay} {ei}ght",
    ),
    42: dict(
        symbol="ai",
        spellings=[("i", "five"), ("y", "my"), ("igh", "high"), ("ie", "tie"),
                   ("uy", "buy")],
        how="由 [a] 滑向 [i]：开始时口张大，舌身放低，然后舌前部抬起，口形逐渐"
            "变小。前重后轻，[a] 要响亮。",
        pitfall="滑动要到位，不要只读前半个音；后面的 [i] 要轻而短，不要读得"
                "太重太长，也不要分成两个音节。",
        examples="f{i}ve m{y} h{igh} t{ie}",
    ),
    43: dict(
        symbol="ɔi",
        spellings=[("oi", "oil"), ("oy", "boy")],
        how="由 [ɔ] 滑向 [i]：开始时口张开，双唇收圆，舌后部抬起，然后舌前部"
            "抬起，双唇变扁，口渐合。前重后轻。",
        pitfall="开头双唇要圆，不要读成 [ai]（boy 不读 [bai]）；滑动要连贯，"
                "不要分成两个音节。",
        examples="{oi}l b{oy} n{oi}se",
    ),
    44: dict(
        symbol="əu",
        spellings=[("o", "go"), ("oa", "boat"), ("ow", "know"), ("oe", "toe"),
                   ("ou", "soul")],
        how="由 [ə] 滑向 [u]：开始时舌身平放，口半开，双唇放松，然后舌后部"
            "抬起，双唇逐渐收圆。前重后轻。",
        pitfall="起点是 [ə]，双唇不要一开始就圆；要有滑动，不要读成单元音，"
                "也不要读成长元音 [ɔː]（coat/caught）。",
        examples="g{o} b{oa}t kn{ow} t{oe}",
    ),
    45: dict(
        symbol="au",
        spellings=[("ou", "out"), ("ow", "now")],
        how="由 [a] 滑向 [u]：开始时口张大，舌身放低，然后舌后部抬起，双唇"
            "逐渐收圆，口渐合。前重后轻，近似汉语的“奥”。",
        pitfall="滑动要到位，不要读成单元音 [ɑː] 或 [ɔː]；后面的 [u] 要轻而短。",
        examples="{ou}t h{ou}se n{ow}",
    ),
    46: dict(
        symbol="iə",
        spellings=[("ear", "hear"), ("eer", "beer"), ("ere", "here"), ("ea", "idea"),
                   ("ier", "fierce")],
        how="由 [i] 滑向 [ə]：先发短元音 [i]，然后舌头回到中央，口稍张开，"
            "滑向 [ə]。前重后轻，英式发音不卷舌。",
        pitfall="不要分成两个音节，也不要卷舌读成“衣儿”；与 [iː] 分清："
                "here 不是 he。",
        examples="h{ear} b{eer} h{ere} id{ea}",
    ),
    47: dict(
        symbol="ɛə",
        spellings=[("air", "hair"), ("are", "care"), ("ear", "bear"), ("ere", "where"),
                   ("eir", "their")],
        how="由 [ɛ] 滑向 [ə]：开始时舌前部稍抬起，口比 [e] 开得稍大，然后"
            "舌头回到中央，滑向 [ə]。前重后轻，英式发音不卷舌。",
        pitfall="不要读成 [ei]（hair 不是 hay）或单元音 [e]；不要卷舌读成“爱儿”。",
        examples="h{air} c{are} b{ear} wh{ere}",
    ),
    48: dict(
        symbol="uə",
        spellings=[("oor", "poor"), ("our", "tour"), ("ure", "sure"), ("ur", "during")],
        how="由 [u] 滑向 [ə]：先发短元音 [u]，双唇稍圆，然后舌头回到中央，"
            "双唇放松，滑向 [ə]。前重后轻，英式发音不卷舌。",
        pitfall="不要读成长元音 [uː] 或分成两个音节；不要卷舌。现代英式发音中 "
                "poor、sure 也常读作 [ɔː]。",
        examples="p{oor} t{our} s{ure}",
    ),
}
