#!/usr/bin/env python3
"""Writes docs/walkthrough.md from assets/steps.json, the one file that holds the walkthrough's
steps, the hints the game gives for them and the clues its notebook keeps.

Run from anywhere:  python3 tools/make_walkthrough.py          (writes the page)
                    python3 tools/make_walkthrough.py --check  (exit 1 when the page is not up to date)
"""
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
STEPS = os.path.join(ROOT, "assets", "steps.json")
PAGE = os.path.join(ROOT, "docs", "walkthrough.md")
HEADER = "| step | what the player does | what it gives | the clue, and where it is drawn |\n|---|---|---|---|"


def page(doc):
    blocks = []
    for block in doc["walkthrough"]:
        if "heading" in block:
            blocks.append("## " + block["heading"])
        elif "table" in block:
            rows = ["| " + " | ".join(r[k] for k in ("step", "does", "gives", "clue")) + " |" for r in block["table"]]
            blocks.append("\n".join([HEADER] + rows))
        else:
            blocks.append("\n".join(block["text"]))
    return "\n\n".join(blocks) + "\n"


def main():
    with open(STEPS, encoding="utf-8") as f:
        text = page(json.load(f))
    if "--check" in sys.argv[1:]:
        with open(PAGE, encoding="utf-8") as f:
            if f.read() != text:
                print("docs/walkthrough.md is not what assets/steps.json writes: run python3 tools/make_walkthrough.py")
                sys.exit(1)
        return
    with open(PAGE, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
