#!/usr/bin/python3
"""Writes rc/text/agreement_en.txt: Windows-1252, CR LF, headings marked <H>, one paragraph per
line, tab-indented hyphen list items, a blank line between sections."""
import os

L, R = "\u201c", "\u201d"
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "rc", "text", "agreement_en.txt")

sections = [
    ("Brixelle License Terms", [
        f"This End User License Agreement (the {L}Agreement{R}) is a legal agreement between you, either an individual or a single entity ({L}you{R}), and Vantorix ({L}the Licensor{R}) for the Brixelle plug-in for Autodesk 3ds Max and 3ds Max Design, including its modules, scripts, icons, libraries of bricks and materials, and any documentation that comes with it (together, the {L}Software{R}).",
        "By ticking the acceptance box, installing, copying or otherwise using the Software, you agree to be bound by the terms of this Agreement. If you do not agree to them, do not install or use the Software.",
    ]),
    ("Definitions", [
        f"{L}Host application{R} means a licensed copy of Autodesk 3ds Max or 3ds Max Design into which the Software is installed. {L}Library{R} means the collection of brick, mortar and material definitions that the Software reads from its library directory. {L}User libraries{R} means libraries that you create yourself with the Software.",
        f"{L}Installer{R} means the setup program that downloads, installs and removes the Software, and {L}library directory{R} means the directory that you choose for the Library when you install it.",
    ]),
    ("Grant of License", [
        "Subject to your compliance with this Agreement, the Licensor grants you a non-exclusive, non-transferable license to install the Software on the computers that you own or control and to use it with any host application installed on them, for your own work and the work of your organisation, including commercial work.",
        "You may make one copy of the Software for backup purposes, provided that the copy carries all notices of the original.",
        "If you use the Software on behalf of an organisation, you accept this Agreement for that organisation, and you confirm that you have the authority to do so.",
    ]),
    ("Restrictions", [
        "Except as this Agreement expressly allows or as the applicable law requires despite this limitation, you may not:",
    ], [
        "rent, lease, lend, sell, sublicense or otherwise distribute the Software or the Library;",
        "reverse engineer, decompile or disassemble the Software, except to the extent that the law expressly permits it;",
        "remove or alter any notice of copyright, trademark or other proprietary right in the Software;",
        "use the Software to build a product that competes with it.",
    ]),
    ("Your Content", [
        "Scenes, models, renderings, user libraries and any other material that you create with the Software belong to you. The Licensor claims no right in them. You are responsible for keeping copies of your own work and of your user libraries; uninstalling the Software can remove files in its library directory if you choose so.",
        "The installer removes a whole library directory only when it made that directory itself; in any other directory it removes only the files of the Library that it installed there.",
    ]),
    ("Software Updates", [
        f"The Licensor may provide updates of the Software. Updates are covered by this Agreement unless they come with terms of their own. The value {L}autocheckversion{R} that the installer records lets the plug-in look for updates; you can turn this off in the plug-in's settings.",
        "The Licensor is not obliged to provide updates, support or maintenance, and may stop offering a version of the Software for download at any time.",
    ]),
    ("Signed Downloads", [
        "The installer downloads the plug-in modules and the Library from the Licensor's server and checks that every file is signed by the Licensor before it installs it. A file that fails this check is not installed.",
        "You must not change the download address that the installer records so as to install files that the Licensor did not sign, and you must not remove or weaken the check.",
    ]),
    ("Privacy and Data", [
        "The installer sends no personal data. It asks the Licensor's server only for the files it installs; the server may record the addresses that ask for them, for as long as it needs to run the service.",
        "The installer keeps a record of what it installed in your user registry, so that it can remove the Software again; it keeps no other record of you.",
    ]),
    ("Intellectual Property", [
        "The Software and the Library are protected by copyright and other laws and treaties. The Licensor and its suppliers keep all rights, title and interest in them that this Agreement does not expressly grant to you.",
        "Brixelle, Vantorix and their logos are trademarks of the Licensor. Autodesk and 3ds Max are trademarks of their owner, who neither makes nor endorses the Software.",
    ]),
    ("Termination", [
        "This Agreement is effective until terminated. It terminates automatically if you fail to comply with any of its terms. On termination you must stop using the Software and remove every copy of it.",
        "The sections on your content, intellectual property, the disclaimer of warranty, the limitation of liability and the general provisions survive termination.",
    ]),
    ("Disclaimer of Warranty", [
        f"The Software is provided {L}as is{R}, without warranty of any kind. To the fullest extent permitted by law, the Licensor disclaims all warranties, express or implied, including the implied warranties of merchantability, fitness for a particular purpose and non-infringement. The Licensor does not warrant that the Software will be free of errors or that it will work with every version of the host application.",
    ]),
    ("Limitation of Liability", [
        "To the fullest extent permitted by law, in no event shall the Licensor be liable for any special, incidental, indirect or consequential damages whatsoever, including damages for loss of profits, loss of data, interruption of business or any other loss, arising out of the use of or inability to use the Software, even if the Licensor has been advised of the possibility of such damages.",
        "In any case, the Licensor's entire liability under any provision of this Agreement shall be limited to the amount actually paid by you for the Software.",
        "Some jurisdictions do not allow the exclusion or limitation of certain damages; in them, the limits above apply to the fullest extent that the law permits.",
    ]),
    ("Export and Compliance", [
        "You agree to comply with all export laws and regulations that apply to the Software. In particular, and without limitation, you must not:",
    ], [
        "export or re-export the Software to any country under an embargo;",
        "export it to any person on a list of denied parties;",
        "use it for any purpose that such laws prohibit;",
        "use it in nuclear, chemical or biological weapons work;",
        "use it in missile technology programmes;",
        "let others do any of the above on your behalf;",
        "hide the origin of the Software from an authority that asks;",
        "ship it together with goods whose export needs a licence you do not hold;",
        "install it on systems of a party named in sanctions;",
        "make it available for download in embargoed regions;",
        "remove notices that export laws require;",
        "ignore a change in the law that affects you;",
        "give false information to obtain a permitted use.",
    ]),
    ("General Provisions", [
        "This Agreement is the entire agreement between you and the Licensor about the Software. If any provision of it is held to be unenforceable, the rest remains in force. The failure of the Licensor to enforce any right is not a waiver of it.",
        "This Agreement is governed by the laws of the country in which the Licensor has its seat, without regard to its conflict of law provisions.",
        "The Licensor may change this Agreement for later versions of the Software; the version that you accepted when you installed a copy applies to that copy.",
    ]),
    ("Contact Details", [
        "Vantorix",
        "Brixelle plug-in for Autodesk 3ds Max",
        "E-mail: support@vantorix.example",
        "Web: http://www.vantorix.example/brixelle",
    ]),
]

lines = []
for i, section in enumerate(sections):
    heading, paragraphs = section[0], section[1]
    items = section[2] if len(section) > 2 else []
    lines.append("<H>" + heading)
    lines.extend(paragraphs)
    lines.extend("-\t" + item for item in items)
    lines.append("")
os.makedirs(os.path.dirname(OUT), exist_ok=True)
with open(OUT, "wb") as f:
    f.write("".join(line + "\r\n" for line in lines).encode("cp1252"))
print(len(lines), "lines")
