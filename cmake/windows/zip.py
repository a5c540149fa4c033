"""Makes the Windows edition's ZIP so that every build of one tree gives the same bytes.

One folder holds the files, in the order given, each dated from the changelog's entry, with no
owner, permissions or other times of the building machine; text files get CR LF line ends,
which every Windows editor shows.

Usage: python3 zip.py OUTPUT "YYYY-MM-DD HH:MM:SS" FOLDER KIND:SOURCE:NAME...
  KIND: "binary" (as it is), "text" (UTF-8 or ASCII, given CR LF line ends) or "latin1"
  (Latin-1 text, as groff sets it, written as UTF-8 with CR LF line ends)
"""
import sys
import zipfile

# MS-DOS attributes: a folder, and a file that is archived as every new file is.
DIRECTORY_ATTRIBUTE = 0x10
ARCHIVE_ATTRIBUTE = 0x20
MS_DOS = 0


def entry(name, date_time, attribute):
    info = zipfile.ZipInfo(name, date_time)
    info.create_system = MS_DOS
    info.external_attr = attribute
    info.compress_type = zipfile.ZIP_DEFLATED
    return info


def contents(kind, source):
    with open(source, "rb") as file:
        data = file.read()
    if kind == "latin1":
        data = data.decode("latin-1").encode("utf-8")
    if kind != "binary":
        data = data.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")
    return data


def main(output, when, folder, files):
    day, time = when.split(" ")
    date_time = tuple(int(n) for n in day.split("-") + time.split(":"))
    with zipfile.ZipFile(output, "w") as archive:
        folder_entry = entry(folder + "/", date_time, DIRECTORY_ATTRIBUTE)
        folder_entry.compress_type = zipfile.ZIP_STORED
        archive.writestr(folder_entry, b"")
        for file in files:
            kind, rest = file.split(":", 1)
            source, name = rest.rsplit(":", 1)
            archive.writestr(entry(folder + "/" + name, date_time, ARCHIVE_ATTRIBUTE),
                             contents(kind, source))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:])
