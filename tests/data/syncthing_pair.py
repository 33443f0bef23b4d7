#!/usr/bin/env python3
"""Makes two Syncthing homes that share one folder over loopback only.

Usage: syncthing_pair.py ROOT FOLDER_A FOLDER_B

Each home (ROOT/a, ROOT/b) gets its own keys, a listen address and a GUI on
127.0.0.1 at free ports, global and local discovery, relays, NAT traversal,
usage reports, crash reports and upgrades off, and the other as its only
device. The folder "kelvaron" is FOLDER_A on one and FOLDER_B on the other,
watched for changes with a one-second delay.
"""
import os
import socket
import subprocess
import sys
import xml.etree.ElementTree as ET


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def set_text(parent, tag, text):
    node = parent.find(tag)
    if node is None:
        node = ET.SubElement(parent, tag)
    node.text = text


def main():
    root, folders = sys.argv[1], sys.argv[2:4]
    homes = [os.path.join(root, name) for name in ("a", "b")]
    ids, ports = [], []
    for home in homes:
        out = subprocess.run(["syncthing", "generate", "--home=" + home, "--no-default-folder"],
                             check=True, capture_output=True, text=True)
        ids.append(ET.parse(os.path.join(home, "config.xml")).getroot().find("device").get("id"))
        ports.append(free_port())
    for index, home in enumerate(homes):
        other = 1 - index
        path = os.path.join(home, "config.xml")
        tree = ET.parse(path)
        config = tree.getroot()
        gui = config.find("gui")
        set_text(gui, "address", "127.0.0.1:%d" % free_port())
        options = config.find("options")
        set_text(options, "listenAddress", "tcp://127.0.0.1:%d" % ports[index])
        for tag, value in (("globalAnnounceEnabled", "false"), ("localAnnounceEnabled", "false"),
                           ("relaysEnabled", "false"), ("natEnabled", "false"),
                           ("urAccepted", "-1"), ("startBrowser", "false"),
                           ("crashReportingEnabled", "false"), ("autoUpgradeIntervalH", "0"),
                           ("reconnectionIntervalS", "1")):
            set_text(options, tag, value)
        peer = ET.SubElement(config, "device", id=ids[other], name="peer", compression="metadata",
                             introducer="false", skipIntroductionRemovals="false",
                             introducedBy="")
        set_text(peer, "address", "tcp://127.0.0.1:%d" % ports[other])
        set_text(peer, "paused", "false")
        folder = ET.Element("folder", id="kelvaron", label="kelvaron", path=folders[index],
                            type="sendreceive", rescanIntervalS="2", fsWatcherEnabled="true",
                            fsWatcherDelayS="1", ignorePerms="false", autoNormalize="true")
        for device in ids:
            ET.SubElement(folder, "device", id=device, introducedBy="")
        min_free = ET.SubElement(folder, "minDiskFree", unit="%")
        min_free.text = "0"
        config.insert(0, folder)
        os.makedirs(os.path.join(folders[index], ".stfolder"), exist_ok=True)
        tree.write(path)


if __name__ == "__main__":
    main()
