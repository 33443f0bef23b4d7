#pragma once

#include "importplan.h"

#include <QByteArray>

// 1Password's 1PUX export: a zip holding export.data (JSON of accounts,
// vaults and items) and the items' files under files/. Vaults become
// folders; the files are offered to be saved, as attachments are.
class OnePasswordPux
{
public:
    static bool looksLike(const QByteArray& bytes);
    static ImportPlan read(const QByteArray& bytes);
};
