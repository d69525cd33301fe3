# -*- coding: utf-8 -*-
"""Text of the 48 information cards, one entry per phoneme index (chart order).

This file holds only words; the drawing code is in make_cards.py.  A teacher can
correct any entry here and regenerate the pictures with

    /usr/bin/python3 -m tools.cards.make_cards

(run from the repository root).  The generator refuses to write a card whose text
does not fit, and says which card and which box overflowed; it also refuses a
transcription outside the chart's notation, a word of several syllables without
its stress mark, and a pair that does not differ in exactly this card's sound.

Fields of an entry
  symbol     the symbol as the chart writes it (no stress marks).
  spellings  the letter combinations that commonly spell the sound, most common
             first, each with a short example word: ("ai", "rain"); a combination
             that is the only spelling may carry two or three: ("th", "think, mouth").
             A silent-e pattern is written with a hyphen: ("a-e", "name").  A
             spelling found in only a few words takes RARE as a third item and is
             drawn with the tag 少数: ("ea", "great, break, steak", RARE).
  how        how the sound is made: lips, tongue, teeth, voicing, length; for a
             diphthong, the glide from where to where.
  pitfall    the mistake Chinese learners typically make with the sound.
  examples   (word, transcription) pairs.  The letters of the word that spell the
             sound go in braces and are drawn in red: "r{ai}n"; a silent-e pattern
             marks both letters: "n{a}m{e}".  The transcription is British (RP), in
             the chart's notation, with ˈ before the stressed syllable of a word of
             two or more syllables: ("h{a}ppy", "ˈhæpi").
  pairs      one or two minimal pairs (word, transcription, word, transcription):
             two common words that differ only in this card's sound and the sound a
             Chinese learner puts in its place; braces mark the letters that differ.

Writing conventions
  - Symbols in the Chinese text are written in square brackets, in the same
    notation as the chart: [i] for the short i, [u] for the short u, [ɔ], [əː] ...
    A whole word in brackets carries its stress mark like an example: [ˈsiŋə].
  - A space between Chinese and English is optional; the card leaves a small gap
    by itself.  Write word pairs to compare with a slash and no spaces: ship/sheep
    (a line is never broken inside an English word or a bracketed symbol).
  - Use Chinese punctuation (，。；：“”（）) in Chinese text.

Sources for the British pronunciations: J. C. Wells, Longman Pronunciation
Dictionary, 3rd ed., 2008; the Cambridge English Pronouncing Dictionary (Jones,
ed. Roach, Setter, Esling), 18th ed., 2011; A. Cruttenden, Gimson's Pronunciation
of English, 8th ed., 2014; P. Roach, English Phonetics and Phonology, 4th ed., 2009.
"""

RARE = "少数"

CARDS = {
    # ---------------------------------------------------------------- 清辅音
    1: dict(
        symbol="p",
        spellings=[("p", "pen"), ("pp", "happy")],
        how="双唇紧闭，憋住气，然后突然张开，让气流冲出。声带不振动。"
            "重读音节开头要送气（pen），在 s 后不送气（speak）。",
        pitfall="词尾的 [p] 后面不要加元音：map 不读 [ˈmæpə]。",
        examples=[("{p}en", "pen"), ("ha{pp}y", "ˈhæpi"), ("ma{p}", "mæp")],
        pairs=[("{p}ea", "piː", "{b}ee", "biː"), ("ca{p}", "kæp", "ca{b}", "kæb")],
    ),
    2: dict(
        symbol="t",
        spellings=[("t", "ten"), ("tt", "letter"), ("ed", "looked")],
        how="舌尖抵住上齿龈（上齿后面的牙床），憋住气，然后舌尖突然离开，"
            "气流冲出。声带不振动。重读音节开头要送气。",
        pitfall="舌尖不要抵在牙齿上；词尾不要加元音：cat 不读 [ˈkætə]。",
        examples=[("{t}en", "ten"), ("le{tt}er", "ˈletə"), ("look{ed}", "lukt")],
        pairs=[("{t}ie", "tai", "{d}ie", "dai"), ("be{t}", "bet", "be{d}", "bed")],
    ),
    3: dict(
        symbol="k",
        spellings=[("c", "cat"), ("k", "key"), ("ck", "back"), ("ch", "school"),
                   ("q(u)", "queen"), ("x", "six")],
        how="舌后部隆起，紧贴软腭，憋住气，然后突然离开软腭，气流冲出。"
            "声带不振动。重读音节开头要送气。x 读 [ks]。",
        pitfall="词尾不要加元音：book 不读 [ˈbukə]。",
        examples=[("{c}at", "kæt"), ("{k}ey", "kiː"), ("ba{ck}", "bæk"),
                  ("s{ch}ool", "skuːl")],
        pairs=[("{c}oat", "kəut", "{g}oat", "ɡəut"), ("ba{ck}", "bæk", "ba{g}", "bæɡ")],
    ),
    4: dict(
        symbol="f",
        spellings=[("f", "five"), ("ff", "off"), ("ph", "phone"), ("gh", "laugh")],
        how="上齿轻轻接触下唇，气流从唇齿之间的窄缝中摩擦而出。声带不振动。",
        pitfall="不要与浊音 [v] 混淆；有些方言区的人会把 [f] 与 [h] 混读；"
                "词尾不要加元音。",
        examples=[("{f}ive", "faiv"), ("o{ff}", "ɔf"), ("{ph}one", "fəun"),
                  ("lau{gh}", "lɑːf")],
        pairs=[("{f}an", "fæn", "{v}an", "væn"), ("{f}at", "fæt", "{h}at", "hæt")],
    ),
    5: dict(
        symbol="θ",
        spellings=[("th", "think, mouth")],
        how="舌尖轻触上齿下缘，或从上下齿之间微微伸出，气流从舌齿间的窄缝中"
            "摩擦而出。声带不振动。",
        pitfall="不要读成 [s] 或 [f]；舌尖要放到齿间，但不要咬紧。",
        examples=[("{th}ink", "θiŋk"), ("{th}ree", "θriː"), ("mou{th}", "mauθ"),
                  ("bir{th}day", "ˈbəːθdei")],
        pairs=[("{th}ink", "θiŋk", "{s}ink", "siŋk"), ("{th}ree", "θriː", "{f}ree", "friː")],
    ),
    6: dict(
        symbol="s",
        spellings=[("s", "sit"), ("ss", "class"), ("c", "city"), ("ce", "face"),
                   ("se", "house, horse"), ("sc", "science")],
        how="舌尖靠近上齿龈但不接触，上下齿几乎合拢，气流从窄缝中摩擦而出。"
            "声带不振动，近似汉语“思”的声母 s。",
        pitfall="在 [i] 和 [iː] 前也要读 [s]，不要读成“西”的声母 x；"
                "词尾不要加元音。",
        examples=[("{s}it", "sit"), ("cla{ss}", "klɑːs"), ("{c}ity", "ˈsiti"),
                  ("hou{se}", "haus")],
        pairs=[("{s}ee", "siː", "{sh}e", "ʃiː"), ("bu{s}", "bʌs", "bu{zz}", "bʌz")],
    ),
    7: dict(
        symbol="ʃ",
        spellings=[("sh", "she"), ("ti", "nation"), ("ci", "special"), ("ssi", "mission"),
                   ("s", "sugar"), ("ch", "machine")],
        how="舌端抬向齿龈后部，舌身两侧抬起，双唇略向前突出并稍成圆形，"
            "气流从舌端与齿龈后部之间摩擦而出。声带不振动。",
        pitfall="不要读成“西”的声母 x 或“诗”的声母 sh：舌尖不卷起，双唇要略圆。",
        examples=[("{sh}e", "ʃiː"), ("na{ti}on", "ˈneiʃn"), ("mi{ssi}on", "ˈmiʃn"),
                  ("{s}ugar", "ˈʃuɡə")],
        pairs=[("{s}ort", "sɔːt", "{sh}ort", "ʃɔːt"), ("{sh}ip", "ʃip", "{ch}ip", "tʃip")],
    ),
    8: dict(
        symbol="h",
        spellings=[("h", "hot"), ("wh", "who")],
        how="口形随后面的元音而定，舌头不接触口腔的任何部位，气流从声门轻轻"
            "呼出，只有轻微的摩擦。声带不振动。",
        pitfall="不要像“喝”的声母 h 那样抬起舌后部、摩擦很重；"
                "hour、honest 的 h 不发音。",
        examples=[("{h}ot", "hɔt"), ("{wh}o", "huː"), ("be{h}ind", "biˈhaind")],
        pairs=[("{h}ear", "hiə", "ear", "iə"), ("{h}at", "hæt", "{f}at", "fæt")],
    ),
    9: dict(
        symbol="tʃ",
        spellings=[("ch", "chair"), ("tch", "watch"), ("t(u)", "picture")],
        how="舌端抵住齿龈后部，憋住气，然后稍稍离开，气流从窄缝中冲出并摩擦。"
            "双唇略突出，稍圆。声带不振动。",
        pitfall="不要读成“七”的声母 q 或“吃”的声母 ch：舌尖不卷起，双唇略圆；"
                "词尾不要加元音。",
        examples=[("{ch}air", "tʃɛə"), ("wa{tch}", "wɔtʃ"), ("pic{t}ure", "ˈpiktʃə")],
        pairs=[("{ch}ip", "tʃip", "{sh}ip", "ʃip"), ("ri{ch}", "ritʃ", "ri{dge}", "ridʒ")],
    ),
    10: dict(
        symbol="ts",
        spellings=[("ts", "cats"), ("t's", "it's"), ("tes", "notes")],
        how="舌尖抵住上齿龈，憋住气，然后稍稍离开，气流从窄缝中冲出并摩擦。"
            "声带不振动，近似汉语“次”的声母 c，多在词尾。",
        pitfall="[t] 与 [s] 要紧密结合成一个音，不要分开读，也不要在后面加元音。",
        examples=[("ca{ts}", "kæts"), ("i{t's}", "its"), ("no{tes}", "nəuts")],
        pairs=[("bi{ts}", "bits", "bi{ds}", "bidz")],
    ),
    11: dict(
        symbol="tr",
        spellings=[("tr", "tree, try, country")],
        how="舌尖抵住齿龈后部，憋住气，然后稍稍离开，气流冲出，带有 [r] 色彩的"
            "摩擦。双唇略突出，稍圆。声带不振动。",
        pitfall="[t] 与 [r] 之间不要加元音：tree 不读 [təˈriː]；也不要读成"
                "“吃”的声母 ch 或“去”的声母 q。",
        examples=[("{tr}ee", "triː"), ("{tr}y", "trai"), ("coun{tr}y", "ˈkʌntri")],
        pairs=[("{tr}ain", "trein", "{ch}ain", "tʃein"), ("{tr}y", "trai", "{dr}y", "drai")],
    ),
    # ---------------------------------------------------------------- 浊辅音
    12: dict(
        symbol="b",
        spellings=[("b", "bag"), ("bb", "rabbit")],
        how="双唇紧闭，憋住气，然后突然张开，不送气。词首的 [b] 声带几乎不振动，"
            "很像拼音的 b；[p] 与它的区别主要在送气。在元音之间声带振动。",
        pitfall="词尾不要加元音：job 不读 [ˈdʒɔbə]；词尾的 [b] 不要读成 [p]，"
                "前面的元音稍长。",
        examples=[("{b}ag", "bæɡ"), ("ra{bb}it", "ˈræbit"), ("jo{b}", "dʒɔb")],
        pairs=[("{b}ear", "bɛə", "{p}ear", "pɛə"), ("ca{b}", "kæb", "ca{p}", "kæp")],
    ),
    13: dict(
        symbol="d",
        spellings=[("d", "dog"), ("dd", "ladder"), ("ed", "played")],
        how="舌尖抵住上齿龈，憋住气，然后突然离开，不送气。词首的 [d] 声带几乎"
            "不振动，很像拼音的 d；[t] 与它的区别主要在送气。在元音之间声带振动。",
        pitfall="词尾不要加元音：bed 不读 [ˈbedə]；词尾的 [d] 也不要读成 [t]，"
                "前面的元音稍长。",
        examples=[("{d}og", "dɔɡ"), ("la{dd}er", "ˈlædə"), ("play{ed}", "pleid")],
        pairs=[("{d}ie", "dai", "{t}ie", "tai"), ("be{d}", "bed", "be{t}", "bet")],
    ),
    14: dict(
        symbol="ɡ",
        spellings=[("g", "go"), ("gg", "egg"), ("gu", "guess"), ("gh", "ghost")],
        how="舌后部紧贴软腭，憋住气，然后突然离开，不送气。词首的 [ɡ] 声带几乎"
            "不振动，很像拼音的 g；[k] 与它的区别主要在送气。在元音之间声带振动。",
        pitfall="词尾不要加元音：big 不读 [ˈbiɡə]；词尾的 [ɡ] 也不要读成 [k]，"
                "前面的元音稍长。",
        examples=[("{g}o", "ɡəu"), ("e{gg}", "eɡ"), ("{gu}ess", "ɡes"), ("be{g}in", "biˈɡin")],
        pairs=[("{g}ame", "ɡeim", "{c}ame", "keim"), ("do{g}", "dɔɡ", "do{ck}", "dɔk")],
    ),
    15: dict(
        symbol="v",
        spellings=[("v", "very"), ("ve", "love"), ("f", "of")],
        how="发音部位和方法与 [f] 相同，只是声带振动：上齿轻触下唇，"
            "气流从唇齿之间的窄缝中摩擦而出。",
        pitfall="上齿一定要碰到下唇，不要读成 [w]：very 不读 [ˈweri]；"
                "也不要读成清音 [f]。",
        examples=[("{v}ery", "ˈveri"), ("se{v}en", "ˈsevn"), ("lo{ve}", "lʌv"), ("o{f}", "ɔv")],
        pairs=[("{v}est", "vest", "{w}est", "west"), ("{v}an", "væn", "{f}an", "fæn")],
    ),
    16: dict(
        symbol="ð",
        spellings=[("th", "this, mother")],
        how="发音部位和方法与 [θ] 相同，只是声带振动：舌尖轻触上齿下缘，"
            "或从上下齿之间微微伸出，气流从舌齿间摩擦而出。",
        pitfall="不要读成 [z] 或 [d]：this 不读 [zis]，也不读 [dis]；"
                "舌尖要放到齿间。",
        examples=[("{th}is", "ðis"), ("mo{th}er", "ˈmʌðə"), ("wi{th}", "wið")],
        pairs=[("{th}ey", "ðei", "{d}ay", "dei"),
               ("clo{th}ing", "ˈkləuðiŋ", "clo{s}ing", "ˈkləuziŋ")],
    ),
    17: dict(
        symbol="z",
        spellings=[("s", "is"), ("z", "zoo"), ("se", "rose"), ("zz", "jazz"),
                   ("es", "goes"), ("x", "exam")],
        how="发音部位和方法与 [s] 相同，只是声带振动：把手放在喉咙上，能感到"
            "振动。x 在 exam 中读 [ɡz]。",
        pitfall="不要读成清音 [s]；也不要读成汉语“资”的声母 z，那是破擦音。",
        examples=[("{z}oo", "zuː"), ("i{s}", "iz"), ("ro{se}", "rəuz"), ("e{x}am", "iɡˈzæm")],
        pairs=[("eye{s}", "aiz", "i{c}e", "ais"), ("pri{z}e", "praiz", "pri{c}e", "prais")],
    ),
    18: dict(
        symbol="ʒ",
        spellings=[("s", "measure, pleasure"), ("si", "vision"), ("ge", "beige, massage")],
        how="发音部位和方法与 [ʃ] 相同，只是声带振动：舌端抬向齿龈后部，"
            "双唇略突出，稍圆。",
        pitfall="不要读成“日”的声母 r：英语的 [ʒ] 舌尖不卷起；也不要读成"
                "清音 [ʃ]。",
        examples=[("mea{s}ure", "ˈmeʒə"), ("plea{s}ure", "ˈpleʒə"), ("vi{si}on", "ˈviʒn"),
                  ("bei{ge}", "beiʒ")],
        pairs=[("lei{s}ure", "ˈleʒə", "le{dg}er", "ˈledʒə")],
    ),
    19: dict(
        symbol="r",
        spellings=[("r", "red"), ("rr", "sorry"), ("wr", "write"), ("rh", "rhyme")],
        how="舌尖抬向齿龈后部，靠近但不接触，舌尖不向后卷；双唇略突出，稍圆，"
            "声带振动，没有摩擦。英式发音中 r 只在元音前发音。",
        pitfall="不要像“日”的声母 r 那样卷舌、带摩擦；也不要读成 [l]；"
                "car 中的 r 不发音。",
        examples=[("{r}ed", "red"), ("so{rr}y", "ˈsɔri"), ("{wr}ite", "rait")],
        pairs=[("{r}ight", "rait", "{l}ight", "lait"), ("{wr}ong", "rɔŋ", "{l}ong", "lɔŋ")],
    ),
    20: dict(
        symbol="dʒ",
        spellings=[("j", "job"), ("g", "giant"), ("ge", "page"), ("dge", "bridge")],
        how="发音部位和方法与 [tʃ] 相同，只是声带振动：舌端抵住齿龈后部，"
            "憋住气，再稍稍离开。",
        pitfall="不要读成“鸡”或“知”的声母：舌尖不卷起，双唇略圆；"
                "orange 不读 [ˈɔrindʒə]。",
        examples=[("{j}ob", "dʒɔb"), ("{g}iant", "ˈdʒaiənt"), ("pa{ge}", "peidʒ"),
                  ("bri{dge}", "bridʒ")],
        pairs=[("{j}aw", "dʒɔː", "{dr}aw", "drɔː"), ("{j}oke", "dʒəuk", "{ch}oke", "tʃəuk")],
    ),
    21: dict(
        symbol="dz",
        spellings=[("ds", "beds"), ("des", "rides")],
        how="发音部位和方法与 [ts] 相同，只是声带振动：舌尖抵住上齿龈，"
            "憋住气，然后稍稍离开，气流冲出并摩擦。多出现在词尾。",
        pitfall="不要读成清音 [ts]；[d] 与 [z] 要结合成一个音，"
                "不要分开读，也不要加元音。",
        examples=[("be{ds}", "bedz"), ("han{ds}", "hændz"), ("frien{ds}", "frendz")],
        pairs=[("be{ds}", "bedz", "be{ts}", "bets"), ("car{ds}", "kɑːdz", "car{s}", "kɑːz")],
    ),
    22: dict(
        symbol="dr",
        spellings=[("dr", "dress, dream, children")],
        how="发音部位和方法与 [tr] 相同，只是声带振动：舌尖抵住齿龈后部，"
            "憋住气，然后稍稍离开，气流冲出并带有摩擦。",
        pitfall="[d] 与 [r] 之间不要加元音：dream 不读 [dəˈriːm]；也不要读成"
                "“知”的声母 zh。",
        examples=[("{dr}ess", "dres"), ("{dr}eam", "driːm"), ("chil{dr}en", "ˈtʃildrən")],
        pairs=[("{dr}aw", "drɔː", "{j}aw", "dʒɔː"), ("{dr}y", "drai", "{tr}y", "trai")],
    ),
    23: dict(
        symbol="j",
        spellings=[("y", "yes"), ("u", "music"), ("u-e", "use"), ("ew", "few"),
                   ("i", "onion")],
        how="舌前部向硬腭抬起，口形与 [iː] 相近，随即滑向后面的元音。"
            "声带振动，短促而不能延长，是半元音。",
        pitfall="在 [i] 和 [iː] 前不要漏读：yeast 不是 east；也不要带上明显的摩擦。",
        examples=[("{y}es", "jes"), ("{y}ear", "jiə"), ("m{u}sic", "ˈmjuːzik"),
                  ("f{ew}", "fjuː")],
        pairs=[("{y}ear", "jiə", "ear", "iə")],
    ),
    24: dict(
        symbol="w",
        spellings=[("w", "we"), ("wh", "what"), ("u", "queen"), ("o", "one")],
        how="双唇收圆并向前突出，舌后部向软腭抬起，口形与 [uː] 相近，随即"
            "滑向后面的元音。声带振动，是半元音。",
        pitfall="上齿不要碰下唇，不要读成 [v]；在 [u] 前不要漏读：wood 不读 [ud]。",
        examples=[("{w}e", "wiː"), ("{wh}at", "wɔt"), ("q{u}een", "kwiːn"), ("{o}ne", "wʌn")],
        pairs=[("{w}est", "west", "{v}est", "vest"), ("{w}ine", "wain", "{v}ine", "vain")],
    ),
    25: dict(
        symbol="m",
        spellings=[("m", "man"), ("mm", "summer"), ("mb", "climb"), ("mn", "autumn")],
        how="双唇紧闭，舌头自然平放，软腭下垂，气流从鼻腔出来。声带振动，"
            "是鼻辅音。",
        pitfall="词尾的 [m] 双唇一定要闭上，不要读成 [n]；也不要在后面加元音。",
        examples=[("{m}an", "mæn"), ("su{mm}er", "ˈsʌmə"), ("cli{mb}", "klaim"),
                  ("autu{mn}", "ˈɔːtəm")],
        pairs=[("su{m}", "sʌm", "su{n}", "sʌn"), ("tea{m}", "tiːm", "tee{n}", "tiːn")],
    ),
    26: dict(
        symbol="n",
        spellings=[("n", "no"), ("nn", "dinner"), ("kn", "know"), ("gn", "sign")],
        how="舌尖抵住上齿龈，软腭下垂，气流从鼻腔出来。声带振动，是鼻辅音。",
        pitfall="n 与 l 不要混淆；词尾的 [n] 舌尖要抵住齿龈，不要读成 [ŋ]。",
        examples=[("{n}o", "nəu"), ("di{nn}er", "ˈdinə"), ("{kn}ow", "nəu"), ("si{gn}", "sain")],
        pairs=[("{n}ight", "nait", "{l}ight", "lait"), ("thi{n}", "θin", "thi{ng}", "θiŋ")],
    ),
    27: dict(
        symbol="ŋ",
        spellings=[("ng", "sing"), ("n", "think, finger")],
        how="舌后部紧贴软腭，软腭下垂，气流从鼻腔出来。声带振动，"
            "像“昂”的韵尾 ng。",
        pitfall="不要与 [n] 混淆；ng 后不要加 [ɡ]：singer 读 [ˈsiŋə]，"
                "finger 才读 [ˈfiŋɡə]。",
        examples=[("si{ng}", "siŋ"), ("lo{ng}", "lɔŋ"), ("thi{n}k", "θiŋk"),
                  ("fi{n}ger", "ˈfiŋɡə")],
        pairs=[("si{ng}", "siŋ", "si{n}", "sin"), ("ra{ng}", "ræŋ", "ra{n}", "ræn")],
    ),
    28: dict(
        symbol="l",
        spellings=[("l", "leg"), ("ll", "tell"), ("le", "table")],
        how="舌尖抵住上齿龈，气流从舌的两侧流出。声带振动。词尾和辅音前是"
            "含糊的 [l]：舌后部抬起，音近 [u]，但舌尖仍要抵住上齿龈。",
        pitfall="n 与 l 不要混淆；词尾的 [l] 不要漏读，也不要读成“欧”或加元音。",
        examples=[("{l}eg", "leɡ"), ("te{ll}", "tel"), ("tab{le}", "ˈteibl"), ("mi{l}k", "milk")],
        pairs=[("{l}ight", "lait", "{n}ight", "nait"), ("fee{l}", "fiːl", "fee", "fiː")],
    ),
    # ---------------------------------------------------------------- 长元音
    29: dict(
        symbol="iː",
        spellings=[("ee", "see"), ("ea", "tea"), ("e", "he"), ("e-e", "these"),
                   ("ey", "key"), ("ie", "field"), ("i", "police")],
        how="舌尖抵住下齿，舌前部尽量抬高，口形扁平，嘴角向两侧拉开，像微笑。"
            "发音要长。",
        pitfall="要读够长度，口形要绷紧，与短元音 [i] 分清。",
        examples=[("s{ee}", "siː"), ("t{ea}", "tiː"), ("th{e}s{e}", "ðiːz"),
                  ("pol{i}ce", "pəˈliːs")],
        pairs=[("sh{ee}p", "ʃiːp", "sh{i}p", "ʃip"), ("l{ea}ve", "liːv", "l{i}ve", "liv")],
    ),
    30: dict(
        symbol="əː",
        spellings=[("er", "her"), ("ir", "bird"), ("ur", "turn"), ("ear", "learn"),
                   ("or", "work"), ("our", "journey")],
        how="舌身平放，舌中部略抬起，双唇扁平，上下齿微开，发音长而平稳；"
            "英式发音 r 不发音。",
        pitfall="不要读成汉语的“饿”（舌位太靠后）或卷舌的“儿”；舌身居中放平，"
                "双唇扁平，不要收圆。",
        examples=[("h{er}", "həː"), ("b{ir}d", "bəːd"), ("t{ur}n", "təːn"), ("w{or}k", "wəːk")],
        pairs=[("w{or}k", "wəːk", "w{al}k", "wɔːk"), ("h{ear}d", "həːd", "h{ar}d", "hɑːd")],
    ),
    31: dict(
        symbol="ɑː",
        spellings=[("ar", "car"), ("a", "fast"), ("al", "half"), ("au", "aunt"),
                   ("ear", "heart", RARE)],
        how="口张大，舌身压低并后缩，双唇不圆，像汉语的“啊”，但舌位更靠后。"
            "发音要长。",
        pitfall="不要读得太短或太靠前；car 的 r 不发音，舌尖不要卷起；"
                "英式发音中 class、fast、ask 的 a 读 [ɑː]。",
        examples=[("c{ar}", "kɑː"), ("f{a}st", "fɑːst"), ("h{al}f", "hɑːf"),
                  ("f{a}ther", "ˈfɑːðə")],
        pairs=[("c{ar}t", "kɑːt", "c{u}t", "kʌt"), ("h{ear}t", "hɑːt", "h{a}t", "hæt")],
    ),
    32: dict(
        symbol="ɔː",
        spellings=[("or", "fork"), ("ore", "more"), ("al", "talk"), ("aw", "saw"),
                   ("au", "cause"), ("augh", "caught"), ("ough", "thought"),
                   ("oar", "board"), ("oor", "door"), ("our", "four"), ("ar", "war")],
        how="舌后部抬起（比 [ɔ] 高），双唇收得很圆并向前突出，口形保持不变，"
            "发音要长。",
        pitfall="不要读成汉语“奥”那样的滑动音；英式发音中 more、door 的 r 不发音。",
        examples=[("m{ore}", "mɔː"), ("t{al}k", "tɔːk"), ("th{ough}t", "θɔːt"),
                  ("d{augh}ter", "ˈdɔːtə")],
        pairs=[("p{or}t", "pɔːt", "p{o}t", "pɔt"), ("c{augh}t", "kɔːt", "c{oa}t", "kəut")],
    ),
    33: dict(
        symbol="uː",
        spellings=[("oo", "food"), ("u-e", "rule"), ("ue", "blue"), ("ew", "flew"),
                   ("o", "do"), ("ou", "soup"), ("ui", "fruit")],
        how="舌身抬高，舌位比“乌”稍前，双唇收小、收圆，发音要长。",
        pitfall="要读够长度，与短元音 [u] 分清；舌头不要缩到最后，双唇要圆。",
        examples=[("f{oo}d", "fuːd"), ("r{u}l{e}", "ruːl"), ("bl{ue}", "bluː"),
                  ("fl{ew}", "fluː")],
        pairs=[("p{oo}l", "puːl", "p{u}ll", "pul"), ("f{oo}l", "fuːl", "f{u}ll", "ful")],
    ),
    # ---------------------------------------------------------------- 短元音
    34: dict(
        symbol="i",
        spellings=[("i", "sit"), ("y", "gym"), ("e", "pretty"), ("a", "village"),
                   ("ui", "build")],
        how="舌前部抬起，但比 [iː] 低而且略靠后，开口比 [iː] 稍大，"
            "肌肉放松，发音短促。",
        pitfall="不要读成长元音 [iː] 或汉语的“衣”：要放松、短促。",
        examples=[("s{i}t", "sit"), ("g{y}m", "dʒim"), ("pr{e}tty", "ˈpriti"),
                  ("vill{a}ge", "ˈvilidʒ")],
        pairs=[("sh{i}p", "ʃip", "sh{ee}p", "ʃiːp"), ("{i}t", "it", "{ea}t", "iːt")],
    ),
    35: dict(
        symbol="e",
        spellings=[("e", "bed"), ("ea", "head"), ("a", "many"), ("ai", "said"),
                   ("ie", "friend")],
        how="舌尖抵住下齿，舌前部稍抬起，口半开（比 [i] 大），嘴角略向两侧"
            "拉开，发音短促。",
        pitfall="不要读成有滑动的 [ei] 或拼音 ei；开口不要太大，与 [æ] 分清。",
        examples=[("b{e}d", "bed"), ("h{ea}d", "hed"), ("m{a}ny", "ˈmeni"), ("s{ai}d", "sed")],
        pairs=[("b{e}d", "bed", "b{a}d", "bæd"), ("p{e}n", "pen", "p{ai}n", "pein")],
    ),
    36: dict(
        symbol="æ",
        spellings=[("a", "cat, hand, apple")],
        how="口张得很大，舌尖抵住下齿，舌前部稍稍抬起，下颌下降，嘴角向两侧"
            "拉开，开口比 [e] 大得多。",
        pitfall="不要读成 [e]；也不要读成汉语的“啊”或“爱”。",
        examples=[("c{a}t", "kæt"), ("b{a}g", "bæɡ"), ("h{a}nd", "hænd"), ("{a}pple", "ˈæpl")],
        pairs=[("b{a}d", "bæd", "b{e}d", "bed"), ("c{a}p", "kæp", "c{u}p", "kʌp")],
    ),
    37: dict(
        symbol="ə",
        spellings=[("a", "about"), ("e", "open"), ("o", "today"), ("er", "teacher"),
                   ("or", "doctor"), ("u", "support"), ("our", "colour")],
        how="舌身平放，舌中部略抬起，口半开，双唇放松。只出现在非重读音节中，"
            "是最常见的弱读元音。",
        pitfall="不要照拼写读：about 的 a 不读 [æ]，today 的 o 不读 [ɔ]；"
                "teacher 的 er 不卷舌，读得轻而短。",
        examples=[("{a}bout", "əˈbaut"), ("t{o}day", "təˈdei"), ("teach{er}", "ˈtiːtʃə"),
                  ("doct{or}", "ˈdɔktə")],
        pairs=[("{a}go", "əˈɡəu", "go", "ɡəu"), ("bett{er}", "ˈbetə", "bet", "bet")],
    ),
    38: dict(
        symbol="ʌ",
        spellings=[("u", "cup"), ("o", "son"), ("ou", "young"), ("oo", "blood"),
                   ("oe", "does")],
        how="舌身放低，舌位居中（比 [ɑː] 靠前），口半开，双唇不圆，"
            "发音短促有力。",
        pitfall="不要读成长元音 [ɑː]；也不要照拼写把 o 读成 [ɔ]："
                "son、come、love 中的 o 读 [ʌ]。",
        examples=[("c{u}p", "kʌp"), ("s{o}n", "sʌn"), ("y{ou}ng", "jʌŋ"), ("m{o}ney", "ˈmʌni")],
        pairs=[("c{u}p", "kʌp", "c{ar}p", "kɑːp"), ("n{u}t", "nʌt", "n{o}t", "nɔt")],
    ),
    39: dict(
        symbol="ɔ",
        spellings=[("o", "hot"), ("a", "want"), ("au", "because"), ("ou", "cough"),
                   ("ow", "knowledge")],
        how="口张大，舌后部稍稍抬起，舌身后缩，双唇稍圆但不向前突出，"
            "发音短促。",
        pitfall="口要开大、发音要短，不要读成汉语的“哦”或长元音 [ɔː]。",
        examples=[("h{o}t", "hɔt"), ("d{o}g", "dɔɡ"), ("w{a}nt", "wɔnt"),
                  ("bec{au}se", "biˈkɔz")],
        pairs=[("sp{o}t", "spɔt", "sp{or}t", "spɔːt"), ("n{o}t", "nɔt", "n{u}t", "nʌt")],
    ),
    40: dict(
        symbol="u",
        spellings=[("oo", "book"), ("u", "put"), ("o", "woman"),
                   ("ou", "could, would, should", RARE)],
        how="舌后部抬起，但比 [uː] 低，双唇稍圆，不向前突出，肌肉放松，"
            "发音短促。",
        pitfall="不要读成长元音 [uː] 或汉语的“乌”。",
        examples=[("b{oo}k", "buk"), ("p{u}t", "put"), ("g{oo}d", "ɡud"), ("w{o}man", "ˈwumən")],
        pairs=[("f{u}ll", "ful", "f{oo}l", "fuːl"), ("p{u}ll", "pul", "p{oo}l", "puːl")],
    ),
    # ---------------------------------------------------------------- 双元音
    41: dict(
        symbol="ei",
        spellings=[("a-e", "name"), ("a", "table"), ("ai", "rain"), ("ay", "day"),
                   ("eigh", "eight"), ("ey", "they"), ("ea", "great, break, steak", RARE)],
        how="由 [e] 滑向 [i]：开始时口半开，然后舌头抬高，口形逐渐变小。"
            "前重后轻，[e] 要饱满。",
        pitfall="要有滑动，不要读成单元音 [e]。",
        examples=[("n{a}m{e}", "neim"), ("r{ai}n", "rein"), ("{eigh}t", "eit"),
                  ("t{a}ble", "ˈteibl")],
        pairs=[("l{a}t{e}", "leit", "l{e}t", "let"), ("p{ai}n", "pein", "p{e}n", "pen")],
    ),
    42: dict(
        symbol="ai",
        spellings=[("i-e", "five"), ("i", "tiger"), ("y", "my"), ("igh", "high"),
                   ("ie", "tie"), ("uy", "buy")],
        how="由 [a] 滑向 [i]：开始时口张大，舌身放低，然后舌前部抬起，口形逐渐"
            "变小。前重后轻，[a] 要响亮。",
        pitfall="滑动要到位，不要只读前半个音；后面的 [i] 要轻而短，"
                "不要分成两个音节。",
        examples=[("f{i}v{e}", "faiv"), ("m{y}", "mai"), ("h{igh}", "hai"), ("t{i}ger", "ˈtaiɡə")],
        pairs=[("l{i}k{e}", "laik", "l{ar}k", "lɑːk"), ("b{i}t{e}", "bait", "b{i}t", "bit")],
    ),
    43: dict(
        symbol="ɔi",
        spellings=[("oi", "oil"), ("oy", "boy")],
        how="由 [ɔ] 滑向 [i]：先张口、双唇收圆，然后舌前部抬起，"
            "双唇变扁，口渐合。前重后轻。",
        pitfall="起点 [ɔ] 口要张开、双唇圆；不要读成“哦—伊”两个音节。",
        examples=[("{oi}l", "ɔil"), ("b{oy}", "bɔi"), ("n{oi}se", "nɔiz"), ("enj{oy}", "inˈdʒɔi")],
        pairs=[("b{oi}l", "bɔil", "b{a}ll", "bɔːl"), ("n{oi}se", "nɔiz", "n{o}se", "nəuz")],
    ),
    44: dict(
        symbol="əu",
        spellings=[("o", "go"), ("o-e", "home"), ("oa", "boat"), ("ow", "know"),
                   ("oe", "toe"), ("ou", "soul")],
        how="由 [ə] 滑向 [u]：开始时舌身平放，口半开，双唇放松，然后舌后部"
            "抬起，双唇逐渐收圆。前重后轻。",
        pitfall="起点是 [ə]，双唇不要一开始就圆；要有滑动，不要读成单元音。",
        examples=[("g{o}", "ɡəu"), ("h{o}m{e}", "həum"), ("b{oa}t", "bəut"),
                  ("wind{ow}", "ˈwindəu")],
        pairs=[("c{oa}t", "kəut", "c{augh}t", "kɔːt"), ("n{o}t{e}", "nəut", "n{o}t", "nɔt")],
    ),
    45: dict(
        symbol="au",
        spellings=[("ou", "out"), ("ow", "now")],
        how="由 [a] 滑向 [u]：开始时口张大，舌身放低，然后舌后部抬起，双唇"
            "逐渐收圆，口渐合。前重后轻，近似汉语的“奥”。",
        pitfall="滑动要到位，不要读成单元音 [ɑː] 或 [ɔː]；后面的 [u] 要轻而短。",
        examples=[("{ou}t", "aut"), ("h{ou}se", "haus"), ("n{ow}", "nau"),
                  ("fl{ow}er", "ˈflauə")],
        pairs=[("n{ow}", "nau", "n{o}", "nəu"), ("d{ow}n", "daun", "d{aw}n", "dɔːn")],
    ),
    46: dict(
        symbol="iə",
        spellings=[("ear", "hear"), ("eer", "beer"), ("ere", "here"), ("ea", "idea"),
                   ("ier", "fierce")],
        how="由 [i] 滑向 [ə]：先发短元音 [i]，然后舌头回到中央，口稍张开，"
            "滑向 [ə]。前重后轻，英式发音不卷舌。",
        pitfall="不要分成两个音节，也不要卷舌读成“衣儿”；与 [iː] 分清。",
        examples=[("h{ear}", "hiə"), ("b{eer}", "biə"), ("h{ere}", "hiə"), ("id{ea}", "aiˈdiə")],
        pairs=[("b{eer}", "biə", "b{ee}", "biː"), ("{ear}", "iə", "{air}", "ɛə")],
    ),
    47: dict(
        symbol="ɛə",
        spellings=[("air", "hair"), ("are", "care"), ("ear", "bear"), ("ere", "where"),
                   ("eir", "their")],
        how="由 [ɛ] 滑向 [ə]：开始时舌前部稍抬起，口比 [e] 开得稍大，然后"
            "舌头回到中央，滑向 [ə]。前重后轻，不卷舌。现在的英式发音常读成"
            "长单元音 [ɛː]。",
        pitfall="不要读成 [ei] 或单元音 [e]；不要卷舌读成“诶儿”。",
        examples=[("h{air}", "hɛə"), ("c{are}", "kɛə"), ("b{ear}", "bɛə"), ("wh{ere}", "wɛə")],
        pairs=[("h{air}", "hɛə", "h{ay}", "hei"), ("{air}", "ɛə", "{ear}", "iə")],
    ),
    48: dict(
        symbol="uə",
        spellings=[("oor", "poor"), ("our", "tour"), ("ure", "sure"), ("ur", "during")],
        how="由 [u] 滑向 [ə]：先发短元音 [u]，双唇稍圆，然后舌头回到中央，"
            "双唇放松，滑向 [ə]。前重后轻，英式发音不卷舌。",
        pitfall="不要读成长元音 [uː]，也不要分成两个音节或卷舌。"
                "poor、sure 现在也常读 [ɔː]。",
        examples=[("p{oor}", "puə"), ("t{our}", "tuə"), ("s{ure}", "ʃuə"),
                  ("d{ur}ing", "ˈdjuəriŋ")],
        pairs=[("t{our}", "tuə", "t{oo}", "tuː")],
    ),
}
