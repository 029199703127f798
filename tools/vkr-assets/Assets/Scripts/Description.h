#pragma once

#include "Assets/Formats/Image.h"
#include "Scriptory/Scriptory.h"

#include <filesystem>
#include <functional>

namespace Assets {

/// A file to be made. Making it needs no script, so that it can be left to any thread.
struct Product {
    std::string fileName;
    std::function<Bytes()> make;
};

/// One description while it runs: a script state with the functions that every kind of description may call.
class Description {
public:
    explicit Description(std::filesystem::path file);

    /// The file's name without its extension.
    std::string name() const { return m_file.stem().string(); }
    Scriptory& lua() { return m_lua; }

    /// Binds a function that scripts call with one table, which is the current table while `read` runs.
    void bindReader(std::string_view function, std::function<void()> read);

    /// Runs the kit's scripts and then the description. Any fault is fatal.
    void run(const std::vector<std::filesystem::path>& kit);
    [[noreturn]] void fail(const std::string& reason) const;

    /// What the script has painted since it last began a picture.
    const Image& picture() const { return m_picture; }

    void addProduct(Product product) { m_products.push_back(std::move(product)); }
    std::vector<Product> takeProducts() { return std::move(m_products); }

private:
    void bindMathematics();
    void bindPictures();
    void bindFiles();
    void runFile(const std::filesystem::path& file);

    std::filesystem::path m_file;
    Scriptory m_lua;
    Image m_picture;
    std::vector<Product> m_products;
};

/// Each binds the functions of one kind of description, runs it, and adds its products.
void describeModel(Description& description, const std::vector<std::filesystem::path>& kit);
void describeSky(Description& description, const std::vector<std::filesystem::path>& kit);
void describeCinematic(Description& description, const std::vector<std::filesystem::path>& kit);

}  // namespace Assets
